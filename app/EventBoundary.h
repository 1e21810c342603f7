#pragma once

#include <exception>
#include <functional>

// The one place where an event coming from Qt turns into a call of one of our handlers.
//
// Handlers call each other (and nested control handlers) as plain synchronous calls, so an
// exception thrown deep inside unwinds through every nested handler up to the outermost event.
// Only there is it caught and handed to the error report; it never crosses Qt's event loop.
class TEventBoundary {
public:
  using TReport = std::function<void(const std::exception&)>;

  // Runs Handler for an event that Qt delivered. At the outermost level whatever escapes
  // Handler is caught and reported (as "Unknown error" when it is no std::exception); inside
  // a running handler it is passed on.
  static void Run(const std::function<void()>& AHandler);

  // The report shown for an error caught at the outermost level. Without one the message is
  // written to standard error.
  static void SetReport(TReport AReport);

  // How many events are being handled, counting nested ones.
  static int Depth();

  // While a handler waits in a modal dialog, Qt runs a nested event loop: the events it
  // delivers are outermost again, so their errors are reported there and never unwind
  // through the dialog's event loop. Hold one of these around every modal exec().
  class TModalScope {
  public:
    TModalScope();
    ~TModalScope();
    TModalScope(const TModalScope&) = delete;
    TModalScope& operator=(const TModalScope&) = delete;

  private:
    int FSavedDepth;
  };
};
