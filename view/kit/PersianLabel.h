#pragma once
// Drives a text label with Persian text: what it shows is the text shaped into joined letter forms and
// laid out right to left (PersianText), either wrapped over lines that fit the label's width, or on one
// line at the base font size, shrunk (never below MinSize, never above the base size) until it fits.
// Widths are measured with the label's own layout at the base size, so what is measured is what is
// drawn; a text too wide even at MinSize overflows its box.
//
// Lives on the label's object and drives only that label's text and font size. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Brimwell::Engine {
class Label;
}

namespace Brimwell::View {

class PersianLabel : public Engine::Component {
public:
    static constexpr std::int32_t DefaultMinSize = 18;

    // Adds a PersianLabel to the label's object, driving that label, with its current font size as the
    // base size. (Labels here have no markup, so characters such as "<" always show as they are.)
    static PersianLabel& Attach(Engine::Label& label);

    // Stores the value (empty for null) and shows it, shaped, wrapped or shrunk to fit.
    void Set(std::string_view value);
    void Set(const char* value);
    // The width `shaped` takes on one line in this label's font at the base size, at scale 1.
    float Measure(const std::string& shaped) const;

    Engine::Label* Text() const { return text_.Get(); }
    std::int32_t BaseSize() const { return size_; }
    // Stores the new base size and shows the current value again at it.
    void SetBaseSize(std::int32_t size);
    const std::string& Value() const { return value_; }
    void SetValue(std::string_view value) { Set(value); }
    // Changing Wrap or MinSize takes effect at the next Set.
    bool Wrap = false;
    std::int32_t MinSize = DefaultMinSize;

private:
    Engine::Ref<Engine::Label> text_;
    std::int32_t size_ = 0;
    std::string value_;
};

}  // namespace Brimwell::View
