#pragma once
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class RectTransform;

// A UI picture: a sprite (by name; none draws a plain rectangle) tinted by the colour. A filled
// image shows only FillAmount of itself, cut by the fill method from the fill origin (for the
// horizontal method 0 is the left edge, for the vertical one the bottom edge; for radial methods
// the corner or edge the sweep starts from).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() : Graphic(Color::White()) {}

    // A picture on `rect`'s object that takes no touch: `sprite` tinted `color`, kept at its own
    // shape, or sliced to fill the rectangle.
    static Image* AddPicture(RectTransform* rect, std::string sprite, Color color = Color::White(),
                             bool sliced = false);

    const std::string& SpriteName() const { return spriteName_; }
    void SetSpriteName(std::string name) { spriteName_ = std::move(name); }
    Type GetType() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // kept within 0..1
    // Draw the sprite at its own aspect ratio, fitted inside the rectangle.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

private:
    std::string spriteName_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace engine
