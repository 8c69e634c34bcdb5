// A page module that answers every interface id with null.
#include "boundary/GetInterface.h"

extern "C" ZU_EXPORT zu::variable::dialog::QtPage* GetInterface(const zu::tarn::WideChar*) {
  return nullptr;
}
