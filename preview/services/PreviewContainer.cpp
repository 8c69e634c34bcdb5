/*
 * Passes the parent to the base and keeps the host pointer.
 */
#include "preview/services/PreviewContainer.h"

namespace zu::preview {

PreviewContainer::PreviewContainer(variable::dialog::DialogHost* host, QWidget* parent)
    : PageHostWidget(parent), host(host) {}

}  // namespace zu::preview
