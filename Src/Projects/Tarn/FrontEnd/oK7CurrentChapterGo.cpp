#include "Tarn/FrontEnd/oK7CurrentChapterGo.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7CurrentChapterGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Current Chapter GO"));
}
oREGISTER_CLASS(oCK7CurrentChapterGo)

bool oCK7CurrentChapterGo::Serialize(oISerializer& s)
{
	if (!oIImmaterialGo::Serialize(s))
		return false;
	int chapter = int(m_eChapter);
	if (s.IsSaving())
		return _oSaveEnumValue(s, chapter, "m_eChapter", 0, int(c_uChapterCount));
	if (!_oLoadEnumValue(s, chapter, "m_eChapter", 0, int(c_uChapterCount)))
		return false;
	m_eChapter = unsigned(chapter);
	return true;
}

void oCK7CurrentChapterGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	if (oCK7GameScene* scene = oK7KindCast<oCK7GameScene>(GetScene()))
		scene->m_uChapter = m_eChapter;
}

void oCK7CurrentChapterGo::OnGameUnregister()
{
	if (oCK7GameScene* scene = oK7KindCast<oCK7GameScene>(GetScene()); scene && scene->m_uChapter == m_eChapter)
		scene->m_uChapter = oCK7GameScene::c_uNoChapter;
	oIImmaterialGo::OnGameUnregister();
}
