// The answer that the run takes when its timeout passes before the user
// answers, told before the prompt is shown, so that a prompt that counts
// down can name it.
#pragma once

#include <cstdint>

namespace platform {

void setTimeoutAnswer(int32_t answerCode);

}  // namespace platform
