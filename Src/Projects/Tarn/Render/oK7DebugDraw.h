#pragma once
// oCK7SceneDebugDraw: the game view's debug drawing of the level objects
// that ask for it (oCGameObject::IsDebugDrawRequested, test objects in test
// levels). Started with a scene that holds at least one such object, it
// adds the pipeline's "~DebugDraw" pass and connects to the immediate
// renderer's 3D draw signal, through which it draws every visible asking
// object with the render camera; started with none, it makes no pass and
// connects nothing, so shipped levels draw exactly as before.
//
//     m_oDebugDraw.Start(*this, oK7FindGamePipeline()); // scene start
//     m_oDebugDraw.Stop(oK7FindGamePipeline());         // scene stop
//
// The pipeline is asked for again at stop: one rebuilt meanwhile (settings
// applied) is another object, without the pass.
// Main thread only.

class oCGameScene;
class oCImRenderer;
class oCK7RenderPipeline;

class oCK7SceneDebugDraw
{
public:
	oCK7SceneDebugDraw() = default;
	oCK7SceneDebugDraw(oCK7SceneDebugDraw const&) = delete;
	oCK7SceneDebugDraw& operator=(oCK7SceneDebugDraw const&) = delete;
	~oCK7SceneDebugDraw() { Stop(nullptr); }

	// True when a pass was made (the scene holds an asking object and a
	// pipeline was given).
	bool Start(oCGameScene const& scene, oCK7RenderPipeline* pipeline);
	// Disconnects and removes the pipeline's pass, if it holds one; nothing
	// for a draw that did not start.
	void Stop(oCK7RenderPipeline* pipeline);
	bool IsActive() const { return m_pScene != nullptr; }
	// Every visible object of the scene that asks, in scene order.
	void Draw(oCImRenderer const& renderer);

private:
	oCGameScene const* m_pScene = nullptr;
};
