#pragma once

#include <QRegularExpression>

// The one regular-expression object the validators share. It carries no pattern of its own:
// each user sets the pattern it needs right before matching.
class SharedRegex {
public:
    void setPattern(const QString& pattern) { m_regex.setPattern(pattern); }
    QString pattern() const { return m_regex.pattern(); }
    // True when the text holds at least one match of the pattern.
    bool test(const QString& text) const { return m_regex.match(text).hasMatch(); }

private:
    QRegularExpression m_regex;
};
