#pragma once

#include "base/Dialogs.h"

#include <QMap>
#include <QString>

class QTextStream;

// The dialogs of a run without windows. Message boxes print their text as one line each (a
// message of several lines keeps its lines); questions, inputs and file or folder dialogs are
// answered from the answers given beforehand, keyed by their text or title, and print what was
// asked and what was answered. A question without an answer is answered No, a dialog or input
// without one is cancelled.
class ConsoleDialogs : public Dialogs {
public:
    explicit ConsoleDialogs(QTextStream& out);

    void answerYesNo(const QString& question, bool yes);
    void answerInput(const QString& prompt, const QString& text);
    void answerFile(const QString& title, const QString& path);
    void answerFolder(const QString& prompt, const QString& folder);

    void message(const QString& text, Icon icon = Icon::None) override;
    bool askYesNo(const QString& text) override;
    QString input(const QString& prompt, const QString& defaultText = QString()) override;
    int askChoice(const QString& text, const QStringList& buttons) override;
    QString openFile(const QString& title, const QString& filter,
                     const QString& startFolder = QString()) override;
    QString saveFile(const QString& title, const QString& filter,
                     const QString& startFolder = QString()) override;
    QString chooseFolder(const QString& prompt) override;

private:
    void print(const QString& text);

    QTextStream& m_out;
    QMap<QString, bool> m_yesNo;
    QMap<QString, QString> m_inputs;
    QMap<QString, QString> m_files;
    QMap<QString, QString> m_folders;
};
