/*
 * Builds a reproducible fictional graduate roster from one fixed-seed Mersenne Twister.
 * fictionalRoster walks the class plans in order and, for each graduate, draws a sex, then a
 * unique name, then a birth date and an identity number that must also be unique. Every helper
 * pulls from the same Draw, so the order of these calls decides every value.
 * identityCheckCharacter completes each 17-character identity with its check character and can
 * also be called on its own.
 */
#include "samples/SampleRoster.h"

#include <QDate>
#include <QSet>
#include <QStringList>

#include <random>

namespace samples {

// Expects at least 17 characters, each a decimal digit; the weighted sum's remainder, 0 to 10,
// indexes the 11-character table.
QChar identityCheckCharacter(QStringView first17Digits) {
    static constexpr int Weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char Checks[] = "10X98765432";
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += first17Digits[i].digitValue() * Weights[i];
    return QLatin1Char(Checks[sum % 11]);
}

namespace {

// mt19937's raw output is the same on every platform (its distributions are not), so the
// roster is drawn from the raw numbers only.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : m_engine(seed) {}
    // n must be positive; the raw 32-bit output is reduced modulo n, so the result lies in 0..n-1.
    int below(int n) { return int(m_engine() % std::uint32_t(n)); }
    // The list must not be empty.
    const QString& from(const QStringList& list) { return list[below(int(list.size()))]; }

private:
    std::mt19937 m_engine;
};

// SkipEmptyParts keeps doubled or trailing spaces from producing empty entries.
QStringList words(const char* spaced) {
    return QString::fromUtf8(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Common surnames, the most frequent listed more than once so that they come up more often.
const QStringList& surnames() {
    static const QStringList list = words(
        "王 王 王 李 李 李 张 张 张 刘 刘 陈 陈 杨 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 林 高 罗 "
        "郑 梁 谢 宋 唐 许 韩 冯 邓 曹 彭 曾 田 董 潘 袁 蔡 蒋 余 叶 程 魏 苏 吕 丁 沈 姚 卢 "
        "姜 钟 谭 陆 汪 范 金 方 邹 孟 邵 钱 严 俞 章 楼 应 欧阳");
    return list;
}

const QStringList& givenNames(bool male, bool twoCharacters) {
    static const QStringList maleOne =
        words("伟 强 磊 军 勇 杰 涛 斌 超 明 刚 辉 鹏 飞 鑫 波 宇 浩 凯 健 俊 帆 旭 宁 阳 博 "
              "晨 睿 轩 昊 哲 航 源 泽 毅 诚 锋 翔");
    static const QStringList maleTwo =
        words("子轩 浩然 宇轩 俊熙 皓轩 博文 子墨 一鸣 天佑 志强 建华 文博 明哲 嘉豪 晨阳 思远 "
              "泽宇 振宇 家乐 宏伟 俊豪 子豪 宇航 铭轩 逸飞 弘毅 星辰 嘉诚 梓睿 承泽");
    static const QStringList femaleOne =
        words("芳 娜 敏 静 丽 艳 娟 霞 燕 玲 婷 雪 琳 颖 倩 璐 欣 悦 萌 瑶 佳 怡 蕾 晶 薇 洁 "
              "莹 茜 蓉 楠");
    static const QStringList femaleTwo =
        words("欣怡 梓涵 诗涵 雨桐 可馨 思琪 佳怡 语嫣 雅静 婉婷 梦瑶 紫萱 晓雯 静怡 雨萱 "
              "一诺 若曦 心怡 佳琪 梓萱 诗雨 晓彤 嘉欣 雨欣 思涵 梦琪 安琪 子涵");
    if (male)
        return twoCharacters ? maleTwo : maleOne;
    return twoCharacters ? femaleTwo : femaleOne;
}

// County-level region codes; most graduates come from the school's own city.
const QStringList& regionCodes() {
    static const QStringList list =
        words("330102 330102 330105 330105 330106 330106 330106 330108 330109 330109 330110 330110 "
              "330111 330112 330122 330127 330182 330381 330624 341221 361128 412726 510681");
    return list;
}

struct ClassPlan {
    int size;
    const char* major;
};
constexpr ClassPlan Classes[] = {
    {31, "计算机应用"}, {29, "电子商务"}, {32, "会计事务"}, {28, "机电技术应用"}};

// Entered in 2023 for three years: mostly born in 2007 or 2008, a few in 2006.
QDate birthDate(Draw& draw) {
    const int pick = draw.below(20);
    // Of the 20 equally likely picks, 0-2 give 2006, 3-14 give 2007 and 15-19 give 2008; for
    // example, pick 9 gives 2007.
    const int year = pick < 3 ? 2006 : pick < 15 ? 2007 : 2008;
    // Births in 2008 stop at August; taking daysInMonth of the chosen month keeps every day valid,
    // so February 2008 draws from 29 days.
    const int month = year == 2008 ? 1 + draw.below(8) : 1 + draw.below(12);
    const int day = 1 + draw.below(QDate(year, month, 1).daysInMonth());
    return QDate(year, month, day);
}

QString identityNumber(Draw& draw, const QDate& birth, bool male) {
    // Characters 15 and 16 are the registering office, 17 is odd for men and even for women.
    const int office = draw.below(100);
    // below(5) gives 0..4, which is doubled to an even digit 0..8; men add 1, so a draw of 3 gives
    // 7 for a man and 6 for a woman.
    const int sexDigit = 2 * draw.below(5) + (male ? 1 : 0);
    // The six-digit region code, the eight-digit date and the two-digit zero-padded office, plus
    // the sex digit, make up the 17 characters.
    const QString first17 = draw.from(regionCodes()) + birth.toString(QStringLiteral("yyyyMMdd")) +
                            QStringLiteral("%1").arg(office, 2, 10, QLatin1Char('0')) +
                            QString::number(sexDigit);
    return first17 + identityCheckCharacter(first17);
}

QString fullName(Draw& draw, bool male) {
    const QString& surname = draw.from(surnames());
    // Somewhat fewer than half the graduates have a two-character name.
    const bool twoCharacterGiven = draw.below(100) < 58;
    return surname + draw.from(givenNames(male, twoCharacterGiven));
}

} // namespace

QList<Graduate> fictionalRoster() {
    // The fixed seed makes the roster identical at every call; adding, removing or reordering any
    // draw shifts every graduate after it.
    Draw draw(20230901);
    QList<Graduate> roster;
    QSet<QString> namesTaken;
    QSet<QString> identitiesTaken;
    for (int c = 0; c < int(std::size(Classes)); ++c) {
        for (int place = 1; place <= Classes[c].size; ++place) {
            Graduate graduate;
            const bool male = draw.below(100) < 52;
            // A repeated name is drawn again with the same sex until it is new, so no two
            // graduates share a name; identity numbers are retried the same way.
            do
                graduate.name = fullName(draw, male);
            while (namesTaken.contains(graduate.name));
            namesTaken.insert(graduate.name);
            do
                graduate.identity = identityNumber(draw, birthDate(draw), male);
            while (identitiesTaken.contains(graduate.identity));
            identitiesTaken.insert(graduate.identity);

            graduate.classNumber = c + 1;
            graduate.sequence = place;
            // Class and place are zero-padded to two digits, so class 1, place 7 gives 20230107.
            graduate.studentNumber = QStringLiteral("2023%1%2")
                                         .arg(c + 1, 2, 10, QLatin1Char('0'))
                                         .arg(place, 2, 10, QLatin1Char('0'));
            graduate.major = QString::fromUtf8(Classes[c].major);
            graduate.schooling = QStringLiteral("三年");
            roster.append(graduate);
        }
    }
    return roster;
}

} // namespace samples
