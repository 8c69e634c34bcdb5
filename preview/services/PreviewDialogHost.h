#pragma once

#include "host/DialogHost.h"
#include "preview/services/HelpViewer.h"
#include "preview/services/PreviewCatalog.h"
#include "preview/services/PreviewEnvironment.h"
#include "preview/services/PreviewEventSource.h"

namespace zu::preview {

// The dialog's services for one page: the catalog, the environment and the
// help viewer are shared by every page of the dialog; the event source is the
// page's own, so that the page's listener is known and can be dropped before
// the page is released.
class PreviewDialogHost : public variable::dialog::DialogHost {
 public:
  PreviewDialogHost(PreviewCatalog& catalog, PreviewEnvironment& environment, HelpViewer& help)
      : catalog(catalog), hostEnvironment(environment), help(help) {}
  PreviewDialogHost(const PreviewDialogHost&) = delete;
  PreviewDialogHost& operator=(const PreviewDialogHost&) = delete;
  virtual ~PreviewDialogHost() = default;

  variable::PropertyCatalog* propertyCatalog() override { return &catalog; }
  variable::dialog::HostEnvironment* environment() override { return &hostEnvironment; }
  variable::dialog::EventSource* eventSource() override { return &events; }
  int showHelp(const char* topic, const char* helpFile) override {
    return help.show(topic, helpFile);
  }

  PreviewEventSource& pageEvents() { return events; }

 private:
  PreviewCatalog& catalog;
  PreviewEnvironment& hostEnvironment;
  HelpViewer& help;
  PreviewEventSource events;
};

}  // namespace zu::preview
