#pragma once

#include "base/Failure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct TemplateDesign;
class DesignSnapshot;

// How far a load got. Everything up to `reached` (and the first `boxesRead` box lines) was
// applied to the design; nothing is rolled back after a failure.
struct SettingsLoad {
    enum class Step {
        Nothing,     // not even the header's first field was read
        PictureName, // pictureName set
        PageWidth,   // pageWidth set (the window sizes its width and picture width from it)
        PageHeight,  // pageHeight set (picture and window height)
        BoxCount,    // boxCount text set
        Vertical,    // vertical set
        Offset,      // offset text set: the header is complete
        Boxes,       // every box line read and the slots from the count on hidden
    };
    Step reached = Step::Nothing;
    // Box lines applied in full. After a failure in a box line, that box was made visible and
    // the fields of its line before the failing one were set.
    int boxesRead = 0;
    std::optional<Failure> failure;

    bool ok() const { return !failure.has_value(); }
    bool reachedStep(Step step) const { return int(reached) >= int(step); }
};

// The plain-text file that stores one design: the marker line, the header, one line per box in
// use; fields separated by "|", CR LF after every line, GB18030 text (so files in GBK read
// unchanged).
//
// A field that holds "|", a line break or ESC (U+001B) is written with ESC escapes: ESC "p" for
// "|", ESC "n" for LF, ESC "r" for CR and ESC ESC for ESC itself; reading undoes them. Fields
// without those characters are written and read verbatim.
class SettingsFile {
public:
    static const QString Marker; // "**********以下数据请勿轻易删改!**********"

    // Writes the snapshot (its header and the rows it took) to the path. The file is written
    // whole to a temporary file that then replaces the old one: after a failure the old file is
    // as it was.
    static std::optional<Failure> write(const QString& path, const DesignSnapshot& snapshot);
    // Takes a snapshot of the design and writes it. boxCount must be a whole number from 1 to
    // 20 (check it with boxCountRefusal first); otherwise nothing is written and the failure is
    // "380-属性值无效".
    static std::optional<Failure> write(const QString& path, const TemplateDesign& design);

    // Loads the file into the design, field by field in file order, and stops at the first
    // failure (see SettingsLoad). The marker line is skipped whatever it holds; header fields
    // beyond the sixth are ignored. A box line's ninth field names the kind of a box that is not
    // text ("照片", "二维码", "条形码"); any other ninth field, and fields after it, are ignored.
    // Slots from the count on are hidden and keep their values. The picture itself is the
    // caller's business: pictureName is only stored.
    static SettingsLoad read(const QString& path, TemplateDesign& design);
    // The same from the file's bytes.
    static SettingsLoad parse(const QByteArray& content, TemplateDesign& design);

    // The file's text, line by line without line ends (escapes applied), and its bytes.
    static QStringList lines(const DesignSnapshot& snapshot);
    static QByteArray bytes(const DesignSnapshot& snapshot);
    // Decodes file bytes: GB18030, or UTF-8 when the bytes begin with a UTF-8 byte-order mark.
    static QString decode(const QByteArray& bytes);

    static QString escapeField(const QString& field);
    static QString unescapeField(const QString& field);
};
