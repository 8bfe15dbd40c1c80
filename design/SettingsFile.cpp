/*
 * Reads and writes the plain-text file that stores one design. Writing turns a DesignSnapshot into
 * a marker line, a header line and one row per box taken. Each field is escaped, fields are joined
 * with "|", and every line ends in CR LF. The text is then encoded as GB18030 through
 * QStringEncoder, iconv or the local 8-bit codec, whichever this build has. Reading decodes the
 * bytes, splits them into lines and fields, and applies the values to a TemplateDesign one at a
 * time through FieldReader. SettingsLoad records how far the load got.
 */
#include "design/SettingsFile.h"

#include "base/SafeFileWriter.h"
#include "design/DecimalText.h"
#include "design/DesignSnapshot.h"
#include "design/Fonts.h"
#include "design/TemplateDesign.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cmath>
#include <limits>

#if __has_include(<iconv.h>)
#include <iconv.h>
#define STENCILRY_HAVE_ICONV 1
#endif

const QString SettingsFile::Marker = QStringLiteral("**********以下数据请勿轻易删改!**********");

namespace {

const QChar Separator = QLatin1Char('|');
const QChar Escape = QChar(0x1B);
const QByteArray Utf8ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
// The same name serves encoding and decoding, and it is passed to iconv when Qt has no codec for
// it.
const char* const FileEncoding = "GB18030";

// The largest page side a file may give, in millimetres; keeps the window's arithmetic finite.
constexpr double LargestPageSide = 10000;

#ifdef STENCILRY_HAVE_ICONV
// GB18030 through the C library, for Qt builds without ICU.
QByteArray iconvConvert(const char* to, const char* from, const QByteArray& input) {
    // When iconv cannot convert between the two encodings, the result is an empty array, and
    // encodeFileText then writes no text at all.
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return QByteArray();
    // The output is sized at four bytes per input byte plus slack; truncate after the loop drops
    // whatever part of it iconv did not fill.
    QByteArray output(input.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = size_t(input.size());
    char* out = output.data();
    size_t outLeft = size_t(output.size());
    // Any failure other than E2BIG (an invalid or incomplete sequence) drops one input byte and
    // goes on with the next one, so a conversion always reaches the end of the input.
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == size_t(-1)) {
            if (errno == E2BIG)
                break; // cannot happen with four bytes per input byte
            // Skip a byte that does not convert, as a decoder replaces it.
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    // outLeft counts the bytes iconv left unused, so what remains is exactly the converted output.
    output.truncate(output.size() - qsizetype(outLeft));
    return output;
}
#endif

QByteArray encodeFileText(const QString& text) {
    QStringEncoder encoder(FileEncoding);
    if (encoder.isValid())
        return encoder.encode(text);
#ifdef STENCILRY_HAVE_ICONV
    return iconvConvert(FileEncoding, "UTF-8", text.toUtf8());
#else
    return text.toLocal8Bit();
#endif
}

// The Windows code page for GBK has one single byte GB18030 lacks: 0x80 for the euro sign.
QByteArray withEuroAsGb18030(const QByteArray& bytes) {
    // Bytes without 0x80 are returned unchanged, with no copying.
    if (!bytes.contains('\x80'))
        return bytes;
    QByteArray result;
    result.reserve(bytes.size() + 8);
    // The loop steps over whole GB18030 characters, so a 0x80 that is the second byte of a
    // two-byte character is copied as it stands. Only a 0x80 in lead position becomes A2 E3, the
    // two-byte GB18030 form of the euro sign.
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        if (byte == 0x80) {
            result += "\xA2\xE3";
            ++i;
            continue;
        }
        qsizetype length = 1;
        if (byte >= 0x81 && byte <= 0xFE && i + 1 < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes.at(i + 1));
            // A second byte from 0x30 to 0x39 marks a four-byte character, and any other second
            // byte a two-byte one. For example, 81 30 81 30 is copied as one unit. At the end of
            // the input, mid copies whatever bytes are left.
            length = next >= 0x30 && next <= 0x39 ? 4 : 2;
        }
        result += bytes.mid(i, length);
        i += length;
    }
    return result;
}

QString decodeFileText(const QByteArray& fileBytes) {
    // The euro mapping is applied before every one of the three decoders.
    const QByteArray bytes = withEuroAsGb18030(fileBytes);
    QStringDecoder decoder(FileEncoding);
    if (decoder.isValid())
        return decoder.decode(bytes);
#ifdef STENCILRY_HAVE_ICONV
    return QString::fromUtf8(iconvConvert("UTF-8", FileEncoding, bytes));
#else
    return QString::fromLocal8Bit(bytes);
#endif
}

// Lines end at CR LF, and also at a lone CR or LF, so hand-edited files read too.
QStringList splitLines(const QString& text) {
    // For example, "a\r\nb\rc\n\nd" gives "a", "b", "c", "" and "d". An empty line between breaks
    // is kept, but nothing is added for the text after the last line end when that text is empty.
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << line;
            line.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QStringList splitFields(const QString& line) {
    // The line is split before the fields are unescaped, so an escaped separator (ESC "p") never
    // splits a field.
    QStringList fields = line.split(Separator);
    for (QString& field : fields)
        field = SettingsFile::unescapeField(field);
    return fields;
}

QString joinFields(const QStringList& fields) {
    QStringList escaped;
    escaped.reserve(fields.size());
    for (const QString& field : fields)
        escaped << SettingsFile::escapeField(field);
    return escaped.join(Separator);
}

// One line's fields, read in order; the first failure stops the load.
class FieldReader {
public:
    // The reader holds a reference to the list, so the list must outlive it; both callers pass a
    // local list declared before the reader.
    explicit FieldReader(const QStringList& fields) : m_fields(fields) {}

    // Once this is set, every later read returns nullopt and leaves it as it is, so the first
    // failure is the one reported.
    std::optional<Failure> failure;

    std::optional<QString> text(int index) {
        if (failure)
            return std::nullopt;
        // A line with too few fields fails with SubscriptOutOfRange.
        if (index >= m_fields.size()) {
            failure = Failure::of(FailureNumber::SubscriptOutOfRange);
            return std::nullopt;
        }
        return m_fields.at(index);
    }

    std::optional<double> number(int index) {
        const std::optional<QString> field = text(index);
        if (!field)
            return std::nullopt;
        const std::optional<double> value = readNumber(*field);
        if (!value) {
            // Text that readNumber does not accept gives TypeMismatch.
            failure = Failure::of(FailureNumber::TypeMismatch);
            return std::nullopt;
        }
        // Every number of the file is held in single precision or less.
        if (std::fabs(*value) > std::numeric_limits<float>::max()) {
            failure = Failure::of(FailureNumber::Overflow);
            return std::nullopt;
        }
        return value;
    }

    // A number that must lie in [low, high]; outside it the control would refuse it.
    std::optional<double> numberWithin(int index, double low, double high) {
        const std::optional<double> value = number(index);
        // The bounds are inclusive. With [0, 10000], both 0 and 10000 pass and 10000.5 fails.
        if (value && (*value < low || *value > high)) {
            failure = Failure::of(FailureNumber::InvalidPropertyValue);
            return std::nullopt;
        }
        return value;
    }

    // A whole-number property (halves to even, as properties round).
    std::optional<int> wholeWithin(int index, int low, int high) {
        const std::optional<double> value = number(index);
        if (!value)
            return std::nullopt;
        // The value is rounded before the range test, in the current rounding mode (halves to even
        // by default). With [0, 1], 1.4 gives 1 and 0.5 gives 0, while 1.5 rounds to 2 and fails.
        const double whole = std::nearbyint(*value);
        if (whole < low || whole > high) {
            failure = Failure::of(FailureNumber::InvalidPropertyValue);
            return std::nullopt;
        }
        return int(whole);
    }

private:
    const QStringList& m_fields;
};

// This is only called after an open failed. A path that exists and reads as readable but is not a
// regular file, such as a directory, ends in PathFileAccess.
Failure openFailure(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return Failure::of(FailureNumber::NoSuchFile);
    if (!info.isReadable())
        return Failure::of(FailureNumber::PermissionDenied);
    return Failure::of(FailureNumber::PathFileAccess);
}

} // namespace

QString SettingsFile::escapeField(const QString& field) {
    // The scan finds the first character that needs an escape. A field with none is returned
    // unchanged; otherwise the untouched prefix is copied and the rest is rewritten, so "a|b"
    // becomes "a", ESC, "p", "b".
    qsizetype i = 0;
    while (i < field.size() && field.at(i) != Separator && field.at(i) != Escape &&
           field.at(i) != QLatin1Char('\r') && field.at(i) != QLatin1Char('\n'))
        ++i;
    if (i == field.size())
        return field;
    QString escaped = field.left(i);
    for (; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == Separator)
            escaped += Escape + QLatin1Char('p');
        else if (c == QLatin1Char('\n'))
            escaped += Escape + QLatin1Char('n');
        else if (c == QLatin1Char('\r'))
            escaped += Escape + QLatin1Char('r');
        else if (c == Escape)
            escaped += QString(2, Escape);
        else
            escaped += c;
    }
    return escaped;
}

QString SettingsFile::unescapeField(const QString& field) {
    if (!field.contains(Escape))
        return field;
    QString text;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        // An ESC as the last character is kept as it stands. An ESC followed by an unknown code is
        // also kept, and its code character is then read normally, so ESC "x" stays ESC "x".
        if (c != Escape || i + 1 == field.size()) {
            text += c;
            continue;
        }
        const QChar code = field.at(i + 1);
        if (code == QLatin1Char('p'))
            text += Separator;
        else if (code == QLatin1Char('n'))
            text += QLatin1Char('\n');
        else if (code == QLatin1Char('r'))
            text += QLatin1Char('\r');
        else if (code == Escape)
            text += Escape;
        else {
            text += c; // not one of ours: keep it as it stands
            continue;
        }
        // This skips the code character just consumed, so ESC ESC yields a single ESC and is not
        // read again as the start of a new escape.
        ++i;
    }
    return text;
}

QStringList SettingsFile::lines(const DesignSnapshot& snapshot) {
    // The marker comes first, then the header; only the first rowsTaken rows of the snapshot are
    // written.
    QStringList result{Marker, joinFields(snapshot.header())};
    for (int slot = 0; slot < snapshot.rowsTaken(); ++slot)
        result << joinFields(snapshot.row(slot));
    return result;
}

QByteArray SettingsFile::bytes(const DesignSnapshot& snapshot) {
    QString text;
    for (const QString& line : lines(snapshot))
        text += line + QStringLiteral("\r\n");
    return encodeFileText(text);
}

QString SettingsFile::decode(const QByteArray& bytes) {
    // A UTF-8 byte-order mark selects UTF-8 and is stripped; all other input is taken as GB18030.
    if (bytes.startsWith(Utf8ByteOrderMark))
        return QString::fromUtf8(bytes.mid(Utf8ByteOrderMark.size()));
    return decodeFileText(bytes);
}

std::optional<Failure> SettingsFile::write(const QString& path, const DesignSnapshot& snapshot) {
    return SafeFileWriter::write(path, bytes(snapshot));
}

std::optional<Failure> SettingsFile::write(const QString& path, const TemplateDesign& design) {
    // When boxCountValue() tests false, the design is refused with InvalidPropertyValue before any
    // snapshot is taken or file is touched.
    if (!design.boxCountValue())
        return Failure::of(FailureNumber::InvalidPropertyValue);
    DesignSnapshot snapshot;
    snapshot.take(design);
    return write(path, snapshot);
}

SettingsLoad SettingsFile::read(const QString& path, TemplateDesign& design) {
    SettingsLoad load;
    QByteArray content;
    {
        QFile file(path);
        // isFile is tested first, so a directory or a missing path goes to openFailure, which
        // picks the specific failure number.
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            load.failure = openFailure(path);
            return load;
        }
        content = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            load.failure = Failure::of(FailureNumber::PathFileAccess);
            return load;
        }
    } // the file is closed before anything is applied
    return parse(content, design);
}

SettingsLoad SettingsFile::parse(const QByteArray& content, TemplateDesign& design) {
    SettingsLoad load;
    const QStringList lines = splitLines(decode(content));
    // Line 1 is the marker, skipped whatever it holds.
    if (lines.size() < 2) {
        load.failure = Failure::of(FailureNumber::InputPastEndOfFile);
        return load;
    }

    using Step = SettingsLoad::Step;
    const QStringList header = splitFields(lines.at(1));
    FieldReader fields(header);
    // stop copies the reader's failure into the result. Each step below stores its field only
    // after the field has passed and then advances reached, so a failure leaves the earlier fields
    // applied.
    auto stop = [&] {
        load.failure = fields.failure;
        return load;
    };

    // Splitting even an empty line yields one field, so index 0 always exists; the picture name is
    // stored without any check.
    design.pictureName = header.at(0);
    load.reached = Step::PictureName;

    // Page sides are validated as numbers from 0 to LargestPageSide, but the original text is what
    // is stored.
    if (!fields.numberWithin(1, 0, LargestPageSide))
        return stop();
    design.pageWidth = header.at(1);
    load.reached = Step::PageWidth;

    if (!fields.numberWithin(2, 0, LargestPageSide))
        return stop();
    design.pageHeight = header.at(2);
    load.reached = Step::PageHeight;

    // Here the box count only has to be a number. Its sign and size are tested after the offset is
    // stored, so a bad count still leaves the whole header applied.
    const std::optional<double> countNumber = fields.number(3);
    if (!countNumber)
        return stop();
    design.boxCount = header.at(3);
    load.reached = Step::BoxCount;

    const std::optional<int> vertical = fields.wholeWithin(4, 0, 1);
    if (!vertical)
        return stop();
    design.vertical = *vertical;
    load.reached = Step::Vertical;

    const std::optional<QString> offset = fields.text(5);
    if (!offset)
        return stop();
    design.offset = *offset;
    load.reached = Step::Offset;

    // The count is rounded half to even, so 2.5 gives 2 box lines and 3.5 gives 4.
    const double count = std::nearbyint(*countNumber);
    if (count < 0) {
        // The slots from the count on are hidden, and there is no slot below 0.
        load.failure = Failure::of(FailureNumber::NoSuchControl);
        return load;
    }
    // Each slot is made visible before its line is read. A count above MaxBoxes applies the first
    // MaxBoxes lines and then fails with NoSuchControl.
    for (int slot = 0; slot < count; ++slot) {
        if (slot >= MaxBoxes) {
            load.failure = Failure::of(FailureNumber::NoSuchControl);
            return load;
        }
        FieldBox& box = design.boxes[slot];
        box.visible = true;
        // Slot n's line is file line n + 2, after the marker and the header; a file with fewer
        // lines than the count fails here.
        if (2 + slot >= lines.size()) {
            load.failure = Failure::of(FailureNumber::InputPastEndOfFile);
            return load;
        }
        const QStringList boxFields = splitFields(lines.at(2 + slot));
        FieldReader line(boxFields);
        auto stopInLine = [&] {
            load.failure = line.failure;
            return load;
        };
        if (const auto v = line.number(0))
            box.left = float(*v);
        else
            return stopInLine();
        if (const auto v = line.number(1))
            box.top = float(*v);
        else
            return stopInLine();
        // Width and height must not be negative, while left and top may be.
        if (const auto v = line.numberWithin(2, 0, std::numeric_limits<float>::max()))
            box.width = float(*v);
        else
            return stopInLine();
        if (const auto v = line.numberWithin(3, 0, std::numeric_limits<float>::max()))
            box.height = float(*v);
        else
            return stopInLine();
        if (const auto v = line.text(4))
            box.text = *v;
        else
            return stopInLine();
        if (const auto v = line.text(5))
            box.fontName = *v;
        else
            return stopInLine();
        if (const auto v = line.number(6)) {
            // Checked before the conversion, which holds only sizes a font can have.
            if (*v < SmallestFontSize || *v > LargestFontSize) {
                load.failure = Failure::of(FailureNumber::InvalidPropertyValue);
                return load;
            }
            const FontPoints size = FontPoints::fromDouble(*v);
            if (size.toDouble() < SmallestFontSize || size.toDouble() > LargestFontSize) {
                load.failure = Failure::of(FailureNumber::InvalidPropertyValue);
                return load;
            }
            box.fontSize = size;
        } else {
            return stopInLine();
        }
        // The alignment is rounded to 0, 1 or 2 and then cast directly to TextAlignment.
        if (const auto v = line.wholeWithin(7, 0, 2))
            box.alignment = TextAlignment(*v);
        else
            return stopInLine();
        // A ninth field names the kind of a box that is not text; anything else there is
        // ignored, as extra fields always were.
        box.kind = boxFields.size() > 8 ? boxKindOfName(boxFields.at(8)).value_or(BoxKind::Text)
                                        : BoxKind::Text;
        // This counts only lines applied in full.
        ++load.boxesRead;
    }
    // The slots from the rounded count up to MaxBoxes are hidden, and their other fields keep
    // their earlier values. reached becomes Boxes only here.
    for (int slot = int(count); slot < MaxBoxes; ++slot)
        design.boxes[slot].visible = false;
    load.reached = Step::Boxes;
    return load;
}
