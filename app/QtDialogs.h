#pragma once

#include "base/Dialogs.h"

class QWidget;

// Real dialogs, owned by the window that is active when they are shown.
class QtDialogs : public Dialogs {
public:
    void message(const QString& text, Icon icon = Icon::None) override;
    bool askYesNo(const QString& text) override;
    QString input(const QString& prompt, const QString& defaultText = QString()) override;
    int askChoice(const QString& text, const QStringList& buttons) override;
    QString openFile(const QString& title, const QString& filter,
                     const QString& startFolder = QString()) override;
    QString saveFile(const QString& title, const QString& filter,
                     const QString& startFolder = QString()) override;
    QString chooseFolder(const QString& prompt) override;

    // "desc|*.a|desc2|*.b" -> "desc (*.a);;desc2 (*.b)"
    static QString toQtFilter(const QString& filter);
    // The suffix of the filter's first pattern ("txt" for "*.txt"); empty for "*.*".
    static QString defaultSuffix(const QString& filter);
};
