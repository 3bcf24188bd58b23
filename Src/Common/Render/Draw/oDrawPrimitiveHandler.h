#pragma once
// oIDrawPrimitiveHandler: the receiver into which scene-graph objects insert
// their draw primitives (a view layer's scene-graph parser implements it).
//
// Objects that insert at once (trails, particles) call InsertPrimitive on the
// main thread. Graphic objects are turned into primitives on one worker
// range: they only append to the handler's buffer (_BufferPrimitive), and
// the scene graph replays the buffer on the main thread afterwards, first to
// the shadows, then to the layer:
//
//     oCDrawPrimitive& p = handler._BufferPrimitive();    // worker range
//     p.m_pMaterial = material; ...
//     handler.InsertPrimitiveForShadows(p);               // main thread, replay
//     handler.InsertPrimitiveForLayer(p);
//
// Buffered primitives hold plain pointers (material, mesh buffer, bounds,
// light configuration): the worker range never copies a counted reference;
// a handler that keeps a primitive beyond the frame takes its references on
// the main thread. The buffer keeps its storage from frame to frame.

#include "Kernel/Containers/oVector.h"
#include "Render/Draw/oDrawPrimitive.h"

class oCCamera;
class oCMaterial;
class oCRenderLightConfig;
class oIRenderCuller;

class oIDrawPrimitiveHandler
{
public:
	oIDrawPrimitiveHandler() = default;
	oIDrawPrimitiveHandler& operator=(oIDrawPrimitiveHandler const&) = delete;
	virtual ~oIDrawPrimitiveHandler() = default;

	// Both the shadows and the layer; true when something took it.
	bool InsertPrimitive(oCDrawPrimitive const& primitive) { return _InsertPrimitive(primitive); }
	bool InsertPrimitiveForLayer(oCDrawPrimitive const& primitive) { return _InsertPrimitiveForLayer(primitive); }
	bool InsertPrimitiveForShadows(oCDrawPrimitive const& primitive) { return _InsertPrimitiveForShadow(primitive); }

	virtual bool _InsertPrimitive(oCDrawPrimitive const& primitive) = 0;
	virtual bool _InsertPrimitiveForLayer(oCDrawPrimitive const& primitive) = 0;
	virtual bool _InsertPrimitiveForShadow(oCDrawPrimitive const& primitive) = 0;
	// The lights primitives get unless an override names others; null: none.
	virtual oCRenderLightConfig const* GetLightConfig() const = 0;
	// Drawn for a mesh without a material.
	virtual oCMaterial* GetErrorMaterial() const = 0;
	virtual oCCamera const* GetCamera() const = 0;
	virtual oIRenderCuller* GetCuller() const = 0;

	// Appends a default primitive to the buffer; one thread at a time.
	oCDrawPrimitive& _BufferPrimitive()
	{
		if (m_uBuffered == m_aBuffered.GetLength())
			m_aBuffered.Add();
		oCDrawPrimitive& p = m_aBuffered[m_uBuffered++];
		p = oCDrawPrimitive();
		return p;
	}
	unsigned GetBufferedCount() const { return m_uBuffered; }
	oCDrawPrimitive const& GetBufferedPrimitive(unsigned i) const { return m_aBuffered[i]; }
	// The count returns to 0; the storage stays.
	void _ResetBuffer() { m_uBuffered = 0; }
	unsigned _GetBufferCapacity() const { return m_aBuffered.GetCapacity(); }

protected:
	// A handler's copy holds the same buffered primitives (the same plain
	// pointers) and the same count.
	oIDrawPrimitiveHandler(oIDrawPrimitiveHandler const&) = default;

private:
	// Slots past the count are kept constructed so refilling allocates nothing.
	oCTVector<oCDrawPrimitive> m_aBuffered;
	unsigned m_uBuffered = 0;
};
