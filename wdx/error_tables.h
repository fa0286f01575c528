// The DirectSound and DirectInput error texts of the host's error path (the DirectDraw and
// Direct3D tables live with their layers).
#pragma once

#include <string>

#include "platform/win/com.h"

namespace wdx {

// A code the table does not know gives "Unrecognized Error" and the code in hexadecimal.
std::string DirectSoundErrorText(win::HRESULT code);
std::string DirectInputErrorText(win::HRESULT code);
std::string UnrecognizedError(win::HRESULT code);

}  // namespace wdx
