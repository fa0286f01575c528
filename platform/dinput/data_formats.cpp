// The standard data formats of the keyboard, the mouse and the joystick.
#include "platform/dinput/dinput.h"

namespace dinput {

const DIDATAFORMAT c_dfDIKeyboard{DIDATAFORMAT_SIZE, DIOBJECTDATAFORMAT_SIZE, DIDF_RELAXIS, 256, 0, nullptr};
const DIDATAFORMAT c_dfDIMouse{DIDATAFORMAT_SIZE, DIOBJECTDATAFORMAT_SIZE, DIDF_RELAXIS, sizeof(DIMOUSESTATE), 0,
                               nullptr};
const DIDATAFORMAT c_dfDIJoystick{DIDATAFORMAT_SIZE, DIOBJECTDATAFORMAT_SIZE, DIDF_ABSAXIS, sizeof(DIJOYSTATE), 0,
                                  nullptr};

}  // namespace dinput
