/*
 * Answers dialogs from maps filled before the run, keyed by the exact text or title. Every dialog
 * prints its question together with the answer it got, so the output records the whole exchange.
 */
#include "batch/ConsoleDialogs.h"

#include <QTextStream>

ConsoleDialogs::ConsoleDialogs(QTextStream& out) : m_out(out) {}

void ConsoleDialogs::answerYesNo(const QString& question, bool yes) {
    // A second answer for the same question replaces the first.
    m_yesNo.insert(question, yes);
}

void ConsoleDialogs::answerInput(const QString& prompt, const QString& text) {
    m_inputs.insert(prompt, text);
}

void ConsoleDialogs::answerFile(const QString& title, const QString& path) {
    m_files.insert(title, path);
}

void ConsoleDialogs::answerFolder(const QString& prompt, const QString& folder) {
    m_folders.insert(prompt, folder);
}

void ConsoleDialogs::print(const QString& text) {
    QString lines = text;
    // CR LF and lone CR are turned into LF first, so a message written with Windows line ends
    // prints as separate clean lines.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_out << lines << Qt::endl;
}

void ConsoleDialogs::message(const QString& text, Icon) {
    print(text);
}

bool ConsoleDialogs::askYesNo(const QString& text) {
    // A question with no answer given beforehand is answered No.
    const bool yes = m_yesNo.value(text, false);
    print(text + (yes ? QStringLiteral(" 是") : QStringLiteral(" 否")));
    return yes;
}

QString ConsoleDialogs::input(const QString& prompt, const QString&) {
    const QString answer = m_inputs.value(prompt);
    print(prompt + QStringLiteral(" ") + answer);
    return answer;
}

int ConsoleDialogs::askChoice(const QString& text, const QStringList& buttons) {
    // Nothing is answered beforehand: the last button, the cancel.
    print(text + QStringLiteral(" ") + buttons.value(buttons.size() - 1));
    return int(buttons.size()) - 1;
}

QString ConsoleDialogs::openFile(const QString& title, const QString&, const QString&) {
    // The open and save dialogs share one map, so a title answered once serves both.
    const QString answer = m_files.value(title);
    print(title + QStringLiteral(": ") + answer);
    return answer;
}

QString ConsoleDialogs::saveFile(const QString& title, const QString&, const QString&) {
    const QString answer = m_files.value(title);
    print(title + QStringLiteral(": ") + answer);
    return answer;
}

QString ConsoleDialogs::chooseFolder(const QString& prompt) {
    const QString answer = m_folders.value(prompt);
    print(prompt + QStringLiteral(": ") + answer);
    return answer;
}
