/*
 * Builds the Chinese numerals for 1 to 31 once at construction, then looks them up by number; at()
 * throws Failure for any number outside that range.
 */
#include "generate/NumeralTable.h"

#include "base/Failure.h"

namespace graduation {

NumeralTable::NumeralTable() {
    const QString digits = QStringLiteral("一二三四五六七八九十");
    for (const QChar c : digits)
        m_numerals << QString(c);
    // 11 to 19 put 十 before a digit: m_numerals[k - 11] is the numeral of k - 10, so 13 gives 十三.
    for (int k = 11; k <= 19; ++k)
        m_numerals << QStringLiteral("十") + m_numerals[k - 10 - 1];
    m_numerals << QStringLiteral("二十");
    // 21 to 29 use the prefix 廿 rather than 二十, so 25 gives 廿五; 30 is written 三十 and 31 is written
    // 卅一.
    for (int k = 21; k <= 29; ++k)
        m_numerals << QStringLiteral("廿") + m_numerals[k - 20 - 1];
    m_numerals << QStringLiteral("三十") << QStringLiteral("卅一");
}

const QString& NumeralTable::at(int number) const {
    if (!contains(number))
        throw Failure::because(FailureNumber::SubscriptOutOfRange,
                               QStringLiteral("没有数字 %1 的中文写法").arg(number));
    return m_numerals[number - 1];
}

} // namespace graduation
