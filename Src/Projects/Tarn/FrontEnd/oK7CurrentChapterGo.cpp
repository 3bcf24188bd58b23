#include "Tarn/FrontEnd/oK7CurrentChapterGo.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7GameScene.h"

#include <vector>

namespace
{
	// The registered objects, in registration order; the last of a scene's
	// is its winner. Main thread only.
	std::vector<oCK7CurrentChapterGo const*>& oChapterGos()
	{
		static std::vector<oCK7CurrentChapterGo const*> s_apGos;
		return s_apGos;
	}
	oCK7CurrentChapterGo const* oChapterWinner(oCGameScene const* scene)
	{
		std::vector<oCK7CurrentChapterGo const*> const& gos = oChapterGos();
		for (auto it = gos.rbegin(); it != gos.rend(); ++it)
			if ((*it)->GetScene() == scene)
				return *it;
		return nullptr;
	}
} // namespace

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
	{
		oChapterGos().push_back(this);
		scene->m_uChapter = m_eChapter;
	}
}

void oCK7CurrentChapterGo::OnGameUnregister()
{
	// Only the winner leaving clears the chapter: a level of the same
	// chapter going after the next one came keeps the newcomer's.
	if (oCK7GameScene* scene = oK7KindCast<oCK7GameScene>(GetScene()))
	{
		bool const winner = oChapterWinner(scene) == this;
		std::erase(oChapterGos(), this);
		if (winner)
			scene->m_uChapter = oCK7GameScene::c_uNoChapter;
	}
	oIImmaterialGo::OnGameUnregister();
}
