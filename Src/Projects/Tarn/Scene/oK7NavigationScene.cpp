/*
 * Builds a scene with physics and navigation contexts, and takes it apart again in the reverse
 * order. Added levels are held as plain pointers that stay the caller's, listed so that the
 * destructor can remove those left over.
 */
#include "Tarn/Scene/oK7NavigationScene.h"

#include "Physics/oPhysicModule.h"
#include "Physics/oPhysicSceneContext.h"

oCK7NavigationScene::oCK7NavigationScene()
{
	m_oScene._SetGame(m_oGame);
	if (oIPhysicModule* physics = oIPhysicModule::GetSingleton())
		if ((m_pPhysicsContext = physics->CreateSceneContext()) != nullptr)
			m_oScene.AddSceneContext(*m_pPhysicsContext);
	m_oScene.AddSceneContext(m_oNavigation);
	m_oBuilder.SetScene(&m_oScene);
	m_oNavigation.GrabWorld().SetTriangleBuilder(&m_oBuilder);
}

oCK7NavigationScene::~oCK7NavigationScene()
{
	// Levels leave while both contexts are still in the scene, and from the end, so that each
	// removal shortens the list without shifting it.
	while (m_apLevels.GetLength())
		RemoveLevel(*m_apLevels[m_apLevels.GetLength() - 1]);
	m_oNavigation.GrabWorld().SetTriangleBuilder(nullptr);
	m_oBuilder.SetScene(nullptr);
	m_oScene.RemoveSceneContext(m_oNavigation);
	if (m_pPhysicsContext)
	{
		m_oScene.RemoveSceneContext(*m_pPhysicsContext);
		oIPhysicModule::GetSingleton()->DestroySceneContext(*m_pPhysicsContext);
	}
	m_oScene._ClearGame();
}

void oCK7NavigationScene::AddLevel(oCGameLevel& level)
{
	m_oScene.AddLevel(level, true);
	m_apLevels.AddCopy(&level);
}

void oCK7NavigationScene::RemoveLevel(oCGameLevel& level)
{
	for (unsigned i = 0; i < m_apLevels.GetLength(); ++i)
		if (m_apLevels[i] == &level)
		{
			m_oScene.RemoveLevel(level);
			m_apLevels.Remove(i);
			return;
		}
}
