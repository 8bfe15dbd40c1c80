#pragma once

#include "base/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// Dialogs answered from a script, for tests and headless runs. Every box shown is recorded;
// answers are taken in order from the queues, and an empty queue answers as a cancel (No for
// questions).
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        enum class Kind { Message, Question, Input, OpenFile, SaveFile, Folder, Choice } kind;
        QString text; // message, question, prompt or title
        Icon icon = Icon::None;
        QString folder; // where a file dialog opened
    };

    void message(const QString& text, Icon icon = Icon::None) override;
    bool askYesNo(const QString& text) override;
    QString input(const QString& prompt, const QString& defaultText = QString()) override;
    int askChoice(const QString& text, const QStringList& buttons) override;
    QString openFile(const QString& title, const QString& filter,
                     const QString& startFolder = QString()) override;
    QString saveFile(const QString& title, const QString& filter,
                     const QString& startFolder = QString()) override;
    QString chooseFolder(const QString& prompt) override;

    QQueue<bool> yesNoAnswers;
    QQueue<int> choiceAnswers; // button indices; an empty queue answers the last button
    QQueue<QString> inputAnswers;
    QQueue<QString> fileAnswers; // open and save dialogs
    QQueue<QString> folderAnswers;

    QList<Shown> shown;
    // The texts of the message boxes shown, in order.
    QStringList messages() const;
};
