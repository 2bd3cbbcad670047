#pragma once
// The outcome of every search, print and status step of the print pipeline.
// The texts of connectionError and internalError are for logs, never shown.
#include "SDKInterface/QSIPrintJob.h"

#include <QString>

class PrinterManagerError {
public:
    enum class Case { notSet, success, canceled, timeout, connectionError, printerError, internalError };

    static PrinterManagerError notSet() { return PrinterManagerError(Case::notSet); }
    static PrinterManagerError success() { return PrinterManagerError(Case::success); }
    static PrinterManagerError canceled() { return PrinterManagerError(Case::canceled); }
    static PrinterManagerError timeout() { return PrinterManagerError(Case::timeout); }
    static PrinterManagerError connectionError(const QString& text) {
        PrinterManagerError e(Case::connectionError);
        e.text_ = text;
        return e;
    }
    static PrinterManagerError printerError(QSIPrintJobInterruption interruption) {
        PrinterManagerError e(Case::printerError);
        e.interruption_ = interruption;
        return e;
    }
    static PrinterManagerError internalError(const QString& text) {
        PrinterManagerError e(Case::internalError);
        e.text_ = text;
        return e;
    }

    Case kind() const { return case_; }
    // The payload of connectionError and internalError; empty otherwise.
    const QString& text() const { return text_; }
    // The payload of printerError; 0 otherwise.
    QSIPrintJobInterruption interruption() const { return interruption_; }

    friend bool operator==(const PrinterManagerError& a, const PrinterManagerError& b) {
        return a.case_ == b.case_ && a.text_ == b.text_ && a.interruption_ == b.interruption_;
    }

private:
    explicit PrinterManagerError(Case c) : case_(c) {}
    Case case_;
    QString text_;
    QSIPrintJobInterruption interruption_ = 0;
};
