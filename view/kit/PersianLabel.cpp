#include "view/kit/PersianLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "game/text/PersianText.h"

#include <algorithm>
#include <cmath>

namespace Brimwell::View {

using Core::PersianText;

PersianLabel& PersianLabel::Attach(Engine::Label& label) {
    PersianLabel& persian = label.Object().Add<PersianLabel>();
    persian.text_ = label;
    persian.size_ = label.FontSize();
    return persian;
}

void PersianLabel::Set(const char* value) { Set(value ? std::string_view(value) : std::string_view()); }

void PersianLabel::Set(std::string_view value) {
    value_ = std::string(value);
    Engine::Label* label = text_.Get();
    if (!label) return;
    // Back to the base size first, so a shorter text grows back after an earlier shrink.
    label->SetFontSize(size_);
    const float maxWidth = label->Node().Size().x;
    const PersianText::Measure measure = [this](const std::string& shaped) { return Measure(shaped); };
    if (Wrap) {
        label->text = PersianText::Wrap(value_, maxWidth, measure);
        return;
    }
    label->text = PersianText::Shape(value_);
    const float width = Measure(label->text);
    if (maxWidth > 0 && width > maxWidth) {
        const int fitted = static_cast<int>(std::floor(maxWidth * static_cast<float>(size_) / width));
        // Shrinking never enlarges, even when MinSize lies above the base size; a label is never below 1.
        label->SetFontSize(std::max(1, std::min(size_, std::max(MinSize, fitted))));
    }
}

float PersianLabel::Measure(const std::string& shaped) const {
    const Engine::Label* label = text_.Get();
    if (!label) return 0.0f;
    // The label's own measure (its fallback face included), taken at its current size; widths grow
    // linearly with the size, and while Set lays the text out the current size is the base size.
    const float width = label->MeasureLine(shaped);
    const int current = label->FontSize();
    return current == size_ ? width : width * static_cast<float>(size_) / static_cast<float>(current);
}

void PersianLabel::SetBaseSize(std::int32_t size) {
    size_ = size;
    Set(std::string(value_));
}

}  // namespace Brimwell::View
