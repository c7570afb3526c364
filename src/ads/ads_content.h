#pragma once

namespace Velnora {
class ContentLibrary;
}

// Teaches the content library the advertising content: the settings asset kind "AdsData", the
// module kind "AdsManagerInitModule" and the dummy network's canvas template "AdsDummyCanvas".
//   {"type": "AdsManagerInitModule", "settings": "ads_settings.json",
//    "dummyCanvasTemplate": "AdsDummyCanvas", "loadAdOnStart": true}
// "settings" and "dummyCanvasTemplate" may be null (none).
void RegisterAdsContent(Velnora::ContentLibrary& library);
