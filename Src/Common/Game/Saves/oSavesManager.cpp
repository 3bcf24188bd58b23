#include "Game/Saves/oSavesManager.h"

oCTStr<char> const c_sGameSaveBinaryFileExt = oCTStrLiteral<char>(".ob");
oCTStr<char> const c_sDefaultSettingsSaveFileName = oCTStrLiteral<char>("Settings");

oCSavesManager g_oSavesMgr;

void oCSavesManager::Update(oSTime const&) {}

bool oCSaveHelper::LoadObjectFromBinaryStream(oISerializable&, oIReadBinaryStream&)
{
	return false;
}
