#pragma once

#include "platform/prompt/FilePanelRequest.h"

// An open panel for one picture file of any format the program reads,
// starting in the user's picture library (the pictures folder while there is
// no library).
FilePanelRequest picturePanelRequest();
