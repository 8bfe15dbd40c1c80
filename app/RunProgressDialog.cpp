#include "app/RunProgressDialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

// A small window-modal dialog shows a run's current step, a records bar and a line of counts,
// refreshed each time showProgress is called. The window flags leave out the close button, and
// closeEvent and reject both do nothing, so neither a close request nor Esc can dismiss it; only
// the code that owns it can hide it.
RunProgressDialog::RunProgressDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RunProgressDialog"));
    setWindowTitle(QStringLiteral("Stencilry"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Window-modal, so it blocks input to its parent window only, not to the whole application.
    setWindowModality(Qt::WindowModal);

    stepLabel = new QLabel(this);
    stepLabel->setObjectName(QStringLiteral("stepLabel"));
    stepLabel->setMinimumWidth(320);
    stepLabel->setWordWrap(true);
    recordsBar = new QProgressBar(this);
    recordsBar->setObjectName(QStringLiteral("recordsBar"));
    countsLabel = new QLabel(this);
    countsLabel->setObjectName(QStringLiteral("countsLabel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stepLabel);
    layout->addWidget(recordsBar);
    layout->addWidget(countsLabel);
}

void RunProgressDialog::showProgress(const RunProgress& progress) {
    stepLabel->setText(progress.step);
    if (progress.recordCount > 0) {
        recordsBar->setRange(0, progress.recordCount);
        recordsBar->setValue(progress.recordsMerged);
        // With 3 of 10 records merged and 1 of 10 documents written this reads "已合并记录 3 / 10
        // 已写出文档 1 / 10".
        countsLabel->setText(QStringLiteral("已合并记录 %1 / %2    已写出文档 %3 / %4")
                                 .arg(progress.recordsMerged)
                                 .arg(progress.recordCount)
                                 .arg(progress.documentsWritten)
                                 .arg(progress.documentCount));
    } else {
        // Until the merge stage knows its totals, the bar only shows that the run is busy.
        recordsBar->setRange(0, 0);
        countsLabel->clear();
    }
    // Because it shows itself on every call, the first progress report opens the dialog and later
    // ones only refresh it.
    show();
}

void RunProgressDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
}
