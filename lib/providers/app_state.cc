/*
 * Stores the reset message before notifying, so listeners already see it.
 */
#include "providers/app_state.h"

void AppState::updateSomeValue() {
  message = kBarangFilterGolonganReset;
  notifyListeners();
}
