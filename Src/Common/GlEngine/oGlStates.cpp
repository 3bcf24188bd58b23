/*
 * Records the OpenGL state last sent to a context and drops calls that would change nothing.
 * ResetInternalStates fills the record without touching GL, Init sends a full starting state, and
 * from then on the setters compare before they send. The record holds only while the state it
 * covers is changed through it. Face culling is held back until pending states are sent, so
 * oGlSendPendingStates belongs before a draw. The free functions work on g_pCurrentGlStates, which
 * must match the current context.
 */
#include "GlEngine/oGlStates.h"

#include "GlEngine/oGlFunctions.h"
#include "Math/Geometry/oRect.h"
#include "Render/Module/oRenderStates.h"

// Null while no window is current; the free functions check for that.
oCGlStates* g_pCurrentGlStates = nullptr;

void oGlSendPendingStates()
{
	if (g_pCurrentGlStates)
		g_pCurrentGlStates->SendPending();
}

namespace
{
	// Indexed by the oSBlendEquation value, so the order must follow it. SetBlendEquation refuses
	// values above Max before indexing.
	GLenum const c_aeGlBlendEquations[4] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_MIN, GL_MAX};

	GLenum oGlDepthFunc(unsigned mode)
	{
		switch (mode)
		{
		case oSZTestMode::Less: return GL_LESS;
		case oSZTestMode::LessEqual: return GL_LEQUAL;
		case oSZTestMode::Greater: return GL_GREATER;
		case oSZTestMode::Equal: return GL_EQUAL;
		// None ends up here as well, but SetZTest then turns the test off and the function is not
		// sent.
		default: return GL_GEQUAL;
		}
	}
}

// Makes no GL calls: until Init has run, these values are not what the context holds.
void oCGlStates::ResetInternalStates()
{
	m_uInitialised = 0;
	m_bPolygonOffset = false;
	m_bBlend = true;
	for (unsigned i = 0; i < c_uBufferCount; ++i)
	{
		m_abAdditive[i] = true;
		m_abOneOne[i] = false;
		m_auBlendEquation[i] = oSBlendEquation::Add;
		m_aeBlendFunc[i] = eFuncAdditive;
	}
	m_bTexture2d = true;
	m_uFaceCulling = oSFaceCulling::None;
	m_bAlphaTest = true;
	m_bScissor = false;
	m_bDepthWrite = true;
	m_bWireframe = false;
	m_uZTest = oSZTestMode::None;
	m_fClearDepth = 1.0f;
	m_cClearColor = oCColor(0.0f, 0.0f, 0.0f, 0.0f);
	m_uDepthFunc = GL_LESS;
	m_uCullFace = GL_BACK;
	m_bDepthTestCap = false;
	m_bCullCap = false;
	m_bCullPending = false;
	for (int& v : m_aiScissor) v = -1;
	m_afPolygonOffset[0] = m_afPolygonOffset[1] = 0.0f;
	for (int& v : m_aiViewport) v = -1;
	// This value stands for an unknown binding, so the first real name differs from it and is
	// sent.
	m_uFramebuffer = m_uProgram = 0xFFFFFFFFu;
}

void oCGlStates::Init()
{
	// Everything is sent: the record starts from what GL is told, not from
	// what it is assumed to hold.
	m_uInitialised = 0;
	// Where GL has no per-buffer calls, only the pass for buffer 0 sends anything, and it covers
	// all four.
	for (unsigned i = 0; i < c_uBufferCount; ++i)
	{
		SetBlendEquation(oSBlendEquation::Add, i);
		BlendModeAlpha(i);
	}
	EnableBlend(false);
	m_bTexture2d = false;
	SetFaceCulling(oSFaceCulling::None);
	// Sent directly because SetFaceCulling with None only switches culling off and leaves the face
	// unsent. DepthFunc below is sent directly for the same reason.
	g_oGl.CullFace(GL_BACK);
	m_uCullFace = GL_BACK;
	m_bAlphaTest = false;
	SetDepthWrite(false);
	SetZTest(oSZTestMode::None);
	g_oGl.DepthFunc(GL_LESS);
	m_uDepthFunc = GL_LESS;
	DisableScisors();
	DisablePolygonOffsetFill();
	SetClearColor(oCColor(0.0f, 0.0f, 0.0f, 0.0f));
	SetZClearDepth(1.0f);
	// Disabling the offset does not send its factors, so they are set here to agree with the
	// record.
	g_oGl.PolygonOffset(0.0f, 0.0f);
	m_afPolygonOffset[0] = m_afPolygonOffset[1] = 0.0f;
	// The viewport and the scissor box are unknown until first set.
	for (int& v : m_aiViewport) v = -1;
	// _SetBox raises sizes to at least 0, so a recorded width of -1 never matches and the next box
	// is sent whatever it is.
	for (int& v : m_aiScissor) v = -1;
	ForgetFramebuffer();
	ForgetProgram();
	// Set last, so that none of the calls above is skipped.
	m_uInitialised = 1;
}

namespace
{
	// GL may give a deleted program's name to a new one. If program 7 is deleted and a new program
	// is also named 7, the name alone looks unchanged; the differing count makes UseProgram send
	// it again.
	unsigned s_uProgramDeletions = 0;
}

void oCGlStates::UseProgram(unsigned program)
{
	if (_Skip() && m_uProgram == program && m_uProgramDeletions == s_uProgramDeletions) return;
	g_oGl.UseProgram(program);
	m_uProgram = program;
	m_uProgramDeletions = s_uProgramDeletions;
}

void oGlUseProgram(unsigned program)
{
	if (g_pCurrentGlStates)
		g_pCurrentGlStates->UseProgram(program);
	else
		g_oGl.UseProgram(program);
}

void oGlDeleteProgram(unsigned program)
{
	// One shared count reaches the records of all windows without visiting them.
	++s_uProgramDeletions;
	g_oGl.DeleteProgram(program);
}

void oCGlStates::BindFramebuffer(unsigned name)
{
	if (_Skip() && m_uFramebuffer == name) return;
	// GL_FRAMEBUFFER binds for drawing and reading together, so one recorded name describes both.
	g_oGl.BindFramebuffer(GL_FRAMEBUFFER, name);
	m_uFramebuffer = name;
}

void oCGlStates::_SetCap(unsigned cap, bool on, bool& recorded)
{
	if (_Skip() && recorded == on) return;
	if (on)
		g_oGl.Enable(cap);
	else
		g_oGl.Disable(cap);
	recorded = on;
}

void oCGlStates::EnableBlend(bool on) { _SetCap(GL_BLEND, on, m_bBlend); }

void oCGlStates::_SetBlendFunc(unsigned i, EBlendFunc func)
{
	m_bAlphaTest = false;
	if (i >= c_uBufferCount) return;
	// Without the per-buffer call one function serves all buffers: buffer 0 speaks for them and
	// requests for the others are ignored.
	bool const perBuffer = g_oGl.Has(oCGlFunctions::eBlendFunci);
	if (!perBuffer && i != 0) return;
	// A shared call may be skipped only if all four records already agree, since it would set all
	// four.
	if (_Skip() && m_aeBlendFunc[i] == func && (perBuffer || (m_aeBlendFunc[1] == func && m_aeBlendFunc[2] == func && m_aeBlendFunc[3] == func)))
		return;
	// With source 0.8, source alpha 0.5 and destination 0.4 under the Add equation, alpha gives
	// 0.6, additive 0.8 and one-one 1.2 before any clamping.
	GLenum const src = func == eFuncOneOne ? GL_ONE : GL_SRC_ALPHA;
	GLenum const dst = func == eFuncAlpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE;
	unsigned first = i, last = i;
	if (perBuffer)
		g_oGl.BlendFunci(i, src, dst);
	else
	{
		g_oGl.BlendFunc(src, dst);
		last = c_uBufferCount - 1;
	}
	// Covers buffer i alone, or all four after a shared call, so the record matches what GL
	// applied.
	for (unsigned k = first; k <= last; ++k)
	{
		m_aeBlendFunc[k] = func;
		m_abAdditive[k] = func == eFuncAdditive;
		m_abOneOne[k] = func == eFuncOneOne;
	}
}

void oCGlStates::BlendModeAlpha(unsigned i) { _SetBlendFunc(i, eFuncAlpha); }

void oCGlStates::BlendModeAdditive(unsigned i) { _SetBlendFunc(i, eFuncAdditive); }

void oCGlStates::BlendModeAdditive(bool additive, unsigned i) { _SetBlendFunc(i, additive ? eFuncAdditive : eFuncAlpha); }

void oCGlStates::BlendModeOneOne(unsigned i) { _SetBlendFunc(i, eFuncOneOne); }

void oCGlStates::SetBlendEquation(unsigned equation, unsigned i)
{
	if (i >= c_uBufferCount || equation > oSBlendEquation::Max) return;
	bool const perBuffer = g_oGl.Has(oCGlFunctions::eBlendEquationi);
	if (!perBuffer && i != 0) return;
	if (_Skip() && m_auBlendEquation[i] == equation &&
		(perBuffer || (m_auBlendEquation[1] == equation && m_auBlendEquation[2] == equation && m_auBlendEquation[3] == equation)))
		return;
	if (perBuffer)
		g_oGl.BlendEquationi(i, c_aeGlBlendEquations[equation]);
	else
	{
		g_oGl.BlendEquation(c_aeGlBlendEquations[equation]);
		// Starts at 1 because i is 0 on this path and is recorded just below.
		for (unsigned k = 1; k < c_uBufferCount; ++k) m_auBlendEquation[k] = equation;
	}
	m_auBlendEquation[i] = equation;
}

// Going from Less to None and back to Less sends a disable and an enable but no second DepthFunc,
// because the recorded function still holds.
void oCGlStates::_SetCapAndFunc(
	unsigned cap, bool on, bool& capRecord, unsigned func, unsigned& funcRecord, void (oCGlFunctions::*send)(GLenum))
{
	_SetCap(cap, on, capRecord);
	// Off keeps the function GL holds: it is sent only when it changes.
	if (!on || (_Skip() && funcRecord == func)) return;
	(g_oGl.*send)(func);
	funcRecord = func;
}

void oCGlStates::SetFaceCulling(unsigned mode)
{
	m_uFaceCulling = mode;
	if (!_Skip())
	{
		_SendFaceCulling();
		return;
	}
	// Held back: a change undone before the next draw never reaches GL.
	bool const on = mode != oSFaceCulling::None;
	GLenum const face = mode == oSFaceCulling::Front ? GL_FRONT : GL_BACK;
	// Compared with what GL holds, not with the last request: if GL culls back faces, None marks a
	// change and Back before the next draw clears it again, so nothing is sent.
	m_bCullPending = on != m_bCullCap || (on && face != m_uCullFace);
}

void oCGlStates::_SendFaceCulling()
{
	// _SetCapAndFunc updates m_bCullCap and m_uCullFace, the values later requests are compared
	// with.
	m_bCullPending = false;
	_SetCapAndFunc(GL_CULL_FACE, m_uFaceCulling != oSFaceCulling::None, m_bCullCap,
		m_uFaceCulling == oSFaceCulling::Front ? GL_FRONT : GL_BACK, m_uCullFace, &oCGlFunctions::CullFace);
}

void oCGlStates::SetZTest(unsigned mode)
{
	m_uZTest = mode;
	_SetCapAndFunc(GL_DEPTH_TEST, mode != oSZTestMode::None, m_bDepthTestCap, oGlDepthFunc(mode), m_uDepthFunc,
		&oCGlFunctions::DepthFunc);
}

void oCGlStates::SetDepthWrite(bool on)
{
	if (_Skip() && m_bDepthWrite == on) return;
	g_oGl.DepthMask(on ? GL_TRUE : GL_FALSE);
	m_bDepthWrite = on;
}

void oCGlStates::EnableScisors(oCIntRect const& rect)
{
	// An empty rectangle means no clipping at all, not clipping everything away.
	if (rect.IsEmpty())
		DisableScisors();
	else
		EnableScisors(rect.m_i2TopLeft.m_iX, rect.m_i2TopLeft.m_iY, rect.m_i2Size.m_iX, rect.m_i2Size.m_iY);
}

void oCGlStates::EnableScisors(int x, int y, int width, int height)
{
	_SetCap(GL_SCISSOR_TEST, true, m_bScissor);
	_SetBox(m_aiScissor, x, y, width, height, &oCGlFunctions::Scissor);
}

void oCGlStates::_SetBox(int (&record)[4], int x, int y, int width, int height, void (oCGlFunctions::*send)(GLint, GLint, GLsizei, GLsizei))
{
	// GL refuses a negative size; the record keeps what GL was given.
	if (width < 0) width = 0;
	if (height < 0) height = 0;
	// The comparison uses the clamped size: a width of -5 is sent and recorded as 0, so repeating
	// it is skipped.
	if (_Skip() && record[0] == x && record[1] == y && record[2] == width && record[3] == height) return;
	(g_oGl.*send)(x, y, width, height);
	record[0] = x;
	record[1] = y;
	record[2] = width;
	record[3] = height;
}

void oCGlStates::DisableScisors() { _SetCap(GL_SCISSOR_TEST, false, m_bScissor); }

void oCGlStates::EnablePolygonOffsetFill(float factor, float units)
{
	// The switch and the factors are checked apart, so enabling again with the same factors sends
	// only the enables. One flag covers fill and line, which must therefore be switched together.
	bool const skip = _Skip() && m_bPolygonOffset;
	if (!skip)
	{
		g_oGl.Enable(GL_POLYGON_OFFSET_FILL);
		g_oGl.Enable(GL_POLYGON_OFFSET_LINE);
		m_bPolygonOffset = true;
	}
	if (_Skip() && m_afPolygonOffset[0] == factor && m_afPolygonOffset[1] == units) return;
	g_oGl.PolygonOffset(factor, units);
	m_afPolygonOffset[0] = factor;
	m_afPolygonOffset[1] = units;
}

void oCGlStates::DisablePolygonOffsetFill()
{
	if (_Skip() && !m_bPolygonOffset) return;
	g_oGl.Disable(GL_POLYGON_OFFSET_FILL);
	g_oGl.Disable(GL_POLYGON_OFFSET_LINE);
	m_bPolygonOffset = false;
}

void oCGlStates::EnableColorWrite(bool on, unsigned n)
{
	static GLenum const c_aeAttachments[c_uBufferCount] = {
		GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2, GL_COLOR_ATTACHMENT3};
	// Keeps GL from reading past the four attachments. With on false the count is 0 and no colour
	// buffer is written.
	if (n > c_uBufferCount) n = c_uBufferCount;
	// The draw-buffer list belongs to the bound framebuffer, not to the context, so it is sent
	// each time and the right framebuffer must be bound first.
	g_oGl.DrawBuffers(on ? GLsizei(n) : 0, c_aeAttachments);
}

void oCGlStates::SetZClearDepth(float depth)
{
	if (_Skip() && m_fClearDepth == depth) return;
	g_oGl.ClearDepth(depth);
	m_fClearDepth = depth;
}

void oCGlStates::SetClearColor(oCColor const& c)
{
	if (_Skip() && m_cClearColor.m_fR == c.m_fR && m_cClearColor.m_fG == c.m_fG && m_cClearColor.m_fB == c.m_fB &&
		m_cClearColor.m_fA == c.m_fA)
		return;
	g_oGl.ClearColor(c.m_fR, c.m_fG, c.m_fB, c.m_fA);
	m_cClearColor = c;
}

void oCGlStates::SetViewport(int x, int y, int width, int height)
{
	_SetBox(m_aiViewport, x, y, width, height, &oCGlFunctions::Viewport);
}
