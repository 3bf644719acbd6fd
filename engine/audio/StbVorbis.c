/* The OGG Vorbis decoder behind AudioClip: stb_vorbis' implementation lives in its header. */
#include "stb_vorbis.h"
