// The blank finder: any page picture gives blanks on the page, in reading order.
#include "FuzzedPicture.h"
#include "scan/BlankFinder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QImage picture;
    QSizeF pageMm;
    if (!fuzzedPicture(data, size, picture, pageMm))
        return 0;
    const QRectF page(QPointF(0, 0), pageMm);
    const std::vector<scan::Blank> blanks = scan::findBlanks(picture, pageMm);
    for (const scan::Blank& blank : blanks)
        if (!page.adjusted(-0.01, -0.01, 0.01, 0.01).contains(blank.mm) || blank.mm.isEmpty())
            std::abort();
    return 0;
}
