#include "sound_store.h"

namespace platform {

SoundStore soundStore;

}  // namespace platform
