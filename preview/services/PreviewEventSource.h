#pragma once

#include <vector>

#include "host/EventSource.h"

namespace zu::preview {

// The dialog's events, delivered to every listener in the order they joined.
// The host drops the listeners before it releases the page behind them.
class PreviewEventSource : public variable::dialog::EventSource {
 public:
  PreviewEventSource() = default;
  PreviewEventSource(const PreviewEventSource&) = delete;
  PreviewEventSource& operator=(const PreviewEventSource&) = delete;
  virtual ~PreviewEventSource() = default;

  void addListener(variable::dialog::EventListener* listener) override;

  void deliver(variable::dialog::DialogEvent* event);
  void dropListeners() { listeners.clear(); }
  std::size_t listenerCount() const { return listeners.size(); }

 private:
  std::vector<variable::dialog::EventListener*> listeners;
};

}  // namespace zu::preview
