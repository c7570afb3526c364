#pragma once

namespace Velnora {

class ContentLibrary;

// The name the toast overlay's template is registered under.
inline constexpr const char* FLOATING_MESSAGE_CANVAS_TEMPLATE = "FloatingMessageCanvas";

// Teaches the content library the UI controls' module kind and templates:
//   {"type": "FloatingMessageInitModule", "canvas": "FloatingMessageCanvas"}
// the template FLOATING_MESSAGE_CANVAS_TEMPLATE, the toast overlay built in code, and the asset
// kinds of the settings column: SettingsPanelConfig and its three animations.
void RegisterUiContent(ContentLibrary& library);

}  // namespace Velnora
