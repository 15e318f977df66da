#pragma once

// All style classes of the editor.
#include "lookandfeel/KoVARDELO_CLAF_Common.h"
#include "lookandfeel/KoCLAF_EditorLook.h"
#include "lookandfeel/KoCLAF_PopupMenuStyles.h"
#include "lookandfeel/KoCLAF_TabStyles.h"
#include "lookandfeel/KoCLAF_LabelStyles.h"
#include "lookandfeel/KoCLAF_KnobStyles.h"
#include "lookandfeel/KoCLAF_SliderStyles.h"
#include "lookandfeel/KoCLAF_ButtonStyles.h"
