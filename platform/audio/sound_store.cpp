/*
 * Creates the shared store on the heap and never deletes it, so exit runs no destructor for it.
 */
#include "sound_store.h"

namespace platform {

SoundStore& soundStore = *new SoundStore;

}  // namespace platform
