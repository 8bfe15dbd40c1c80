#pragma once

#include "generate/RunProgress.h"

#include <QDialog>

class QLabel;
class QProgressBar;

// What a generation run started from the main window shows while it works: the step it takes,
// the records merged and the documents written of their totals. It cannot be closed by the
// user: the run cannot stop half-way.
class RunProgressDialog : public QDialog {
    Q_OBJECT

public:
    explicit RunProgressDialog(QWidget* parent);

    void showProgress(const RunProgress& progress);

    QLabel* stepLabel;
    QLabel* countsLabel;
    QProgressBar* recordsBar;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}
};
