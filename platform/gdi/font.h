// A logical font (what CreateFont asked for) and its realisation: the family
// it maps to and the FreeType instance at the resulting pixel size.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/font_catalog.h"
#include "platform/gdi/font_instance.h"
#include "platform/gdi/object.h"
#include "win/gdi.h"

#pragma GCC visibility push(default)

namespace gdi {

class Font : public Object {
public:
    // Keeps `log` (the face name is cut to LF_FACESIZE - 1 bytes).
    explicit Font(const LOGFONT& log);

    const LOGFONT& log() const { return log_; }
    const FontFamily& family() const { return *family_; }
    // The font file it is drawn from (full path).
    const std::string& file() const { return file_; }
    // Answers the realised instance (made on first use; never null).
    FontInstance& instance();
    // Answers the file and sizes it is realised at before a requested average
    // width is fitted (which only the realised instance knows).
    FontKey base_key() const;
    // Answers the metrics of the realised font as GetTextMetrics reports them.
    TEXTMETRIC text_metrics();

private:
    LOGFONT log_;
    const FontFamily* family_;
    std::string file_;  // the font file, fixed when the font is made
    std::shared_ptr<FontInstance> instance_;
};

}  // namespace gdi

#pragma GCC visibility pop
