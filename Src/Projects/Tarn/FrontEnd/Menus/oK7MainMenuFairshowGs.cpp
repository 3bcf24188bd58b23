#include "Tarn/FrontEnd/Menus/oK7MainMenuFairshowGs.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"

oSK7MainMenuForm const c_oK7FairshowMainMenuForm = {
	/*own layer*/ false, /*achievements*/ false, /*focus*/ "MAIN_BT_NEW", /*title parts*/ false, /*launch phase*/ false,
	/*loading fade*/ 0.f, /*continue*/ false, /*new game keeps choices*/ false, /*options from title*/ false,
	/*questions own background*/ false, /*dev entry*/ false, /*dev entry text*/ "Debug Saves", /*arrow steps*/ false, /*logo check*/ false};

oREGISTER_CLASS(oCK7MainMenuFairshowGs)
void oCK7MainMenuFairshowGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn fair-demo main menu")); }
