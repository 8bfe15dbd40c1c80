#pragma once

#include <QString>

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <sys/types.h>

namespace office::lo {

class OfficeProcess;
class OfficeCallWatchdog;

// One private headless soffice.bin shared by every application object of this process.
// Started on first acquire(), ended when the last holder releases it, killed with our process
// (the child gets PR_SET_PDEATHSIG). Throws Failure 429 when it cannot start.
//
// The office binary is /usr/lib/libreoffice/program/soffice.bin unless STENCILRY_SOFFICE names
// another. A call made through guarded() that takes longer than the call limit (see
// officeCallLimit), or during which the office uses no processor time for a while, kills the
// office, so the call fails with 462 instead of hanging. Once the office has died every later
// call fails with 462 and the next acquire() starts a fresh office.
class LibreOfficeSession {
public:
    static std::shared_ptr<LibreOfficeSession> acquire();
    // The session of this process if one is held, without starting one.
    static std::shared_ptr<LibreOfficeSession> current();
    ~LibreOfficeSession(); // terminate desktop, wait, remove profile pipe

    LibreOfficeSession(const LibreOfficeSession&) = delete;
    LibreOfficeSession& operator=(const LibreOfficeSession&) = delete;

    css::uno::Reference<css::uno::XComponentContext> context() const;
    css::uno::Reference<css::lang::XMultiComponentFactory> serviceManager() const;
    css::uno::Reference<css::frame::XDesktop2> desktop() const;

    // Hidden load of a document; throws Failure(FileNotFound) when the file does not exist
    // or the office returns an empty reference. filterName empty = let the office detect.
    css::uno::Reference<css::lang::XComponent> load(const QString& pathOrPrivateUrl,
                                                    const QString& filterName = {});
    // Stores a copy of the document (storeToURL) with a filter: "MS Word 97", "MS Excel 97",
    // "writer_pdf_Export"... The copy is written beside the target and renamed over it, so
    // the target is never left half-written. The document keeps its own location.
    // Throws Failure(CannotSave) when the office refuses or the folder cannot be written.
    void store(const css::uno::Reference<css::lang::XComponent>& document, const QString& path,
               const QString& filterName);

    // Creates a service of the office (e.g. "com.sun.star.text.MailMerge").
    css::uno::Reference<css::uno::XInterface> createInstance(const QString& serviceName) const;

    // False once the office process has ended (killed, crashed or terminated).
    bool isAlive() const;
    pid_t pid() const;
    QString pipeName() const;
    QString profileDirectory() const;

private:
    LibreOfficeSession();
    void connect();

    std::unique_ptr<OfficeProcess> m_process;
    std::unique_ptr<OfficeCallWatchdog> m_watchdog;
    css::uno::Reference<css::uno::XComponentContext> m_localContext;
    css::uno::Reference<css::uno::XComponentContext> m_remoteContext;
    css::uno::Reference<css::frame::XDesktop2> m_desktop;
};

// The limit of one office call, after which the watchdog kills the office: 120 s, or
// STENCILRY_OFFICE_CALL_TIMEOUT seconds. Calls whose work grows with the records get a limit that
// grows with them (officeCallLimitFor).
std::chrono::milliseconds officeCallLimit();
// The limit of a call that handles `items` things (frames of a merged document).
std::chrono::milliseconds officeCallLimitFor(qint64 items);
// How long the office may use no processor time during a call: 60 s, or
// STENCILRY_OFFICE_STALL_TIMEOUT seconds.
std::chrono::milliseconds officeStallLimit();

// Marks an office call in flight for the watchdog; nested scopes count as the outermost one.
// guarded() opens one; open one yourself around UNO calls made outside guarded().
class OfficeCallScope {
public:
    OfficeCallScope(); // officeCallLimit()
    // A call known to take long (a large merge or save) gets a limit of its own.
    explicit OfficeCallScope(std::chrono::milliseconds limit);
    ~OfficeCallScope();
    OfficeCallScope(const OfficeCallScope&) = delete;
    OfficeCallScope& operator=(const OfficeCallScope&) = delete;
};

} // namespace office::lo
