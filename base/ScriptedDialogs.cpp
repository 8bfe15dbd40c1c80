/*
 * Records every box shown, then answers it from the matching public queue, front first. An empty
 * queue gives the cancel answer: No for a question, an empty string for an input, file or folder
 * dialog, and the last button for a choice. The open and save dialogs draw from the same
 * fileAnswers queue, so a test queues their answers in the order the code under test opens them.
 */
#include "base/ScriptedDialogs.h"

void ScriptedDialogs::message(const QString& text, Icon icon) {
    shown.append({Shown::Kind::Message, text, icon, QString()});
}

Dialogs::Answer ScriptedDialogs::askYesNo(const QString& text) {
    shown.append({Shown::Kind::Question, text, Icon::Question, QString()});
    return yesNoAnswers.isEmpty() ? Answer::No : yesNoAnswers.dequeue();
}

QString ScriptedDialogs::input(const QString& prompt, const QString&) {
    shown.append({Shown::Kind::Input, prompt, Icon::None, QString()});
    return inputAnswers.isEmpty() ? QString() : inputAnswers.dequeue();
}

int ScriptedDialogs::askChoice(const QString& text, const QStringList& buttons) {
    shown.append({Shown::Kind::Choice, text, Icon::Question, QString()});
    // With no queued answer the index of the last button is returned, e.g. 2 for three buttons;
    // with no buttons at all this is -1.
    return choiceAnswers.isEmpty() ? int(buttons.size()) - 1 : choiceAnswers.dequeue();
}

QString ScriptedDialogs::openFile(const QString& title, const QString&,
                                  const QString& startFolder) {
    shown.append({Shown::Kind::OpenFile, title, Icon::None, startFolder});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedDialogs::saveFile(const QString& title, const QString&,
                                  const QString& startFolder) {
    shown.append({Shown::Kind::SaveFile, title, Icon::None, startFolder});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedDialogs::chooseFolder(const QString& prompt) {
    shown.append({Shown::Kind::Folder, prompt, Icon::None, QString()});
    return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
}

// Filters the shown record down to message boxes, so questions, inputs and file dialogs do not
// appear in the list.
QStringList ScriptedDialogs::messages() const {
    QStringList out;
    for (const Shown& s : shown)
        if (s.kind == Shown::Kind::Message)
            out << s.text;
    return out;
}
