#pragma once
// oCGl2dRenderModule ("GL 2D graphics engine"): the OpenGL back end of the 2D
// render module. The program has one, g_oGl2dRenderModule, made at static
// initialisation: it is the 2D render module singleton and sits on the
// engine's module list. It draws the base's batches of screen quads as two
// triangles each with a built-in program, draws lines, gradients and fans,
// keeps the pixel-to-clip projection and applies scissor clipping, all
// between the render module's BeginRenderingUiOnView (which gives it the
// view's size) and EndRenderingUiOnView (which flushes the last batch):
//
//     module.BeginRenderingUiOnView(size);              // SetViewSize(size)
//     g_oGl2dRenderModule.Draw2DTexure(icon, quad, true);   // batched
//     g_oGl2dRenderModule.Draw2DLine(a, b, 3.f, colour);    // the batch first, then the line
//     module.EndRenderingUiOnView();                    // the last batch
//
// Coordinates are pixels of the view from its top-left corner, y downwards:
// pixel (0, 0) is clip (-1, 1) and (w, h) is (1, -1); SetMatrix puts a 2D
// matrix before that projection, SetViewSize goes back to the projection
// alone. Quads take texture coordinates in corner order 0, 1, 2 / 0, 2, 3;
// a render target's texture is sampled with v flipped, so it stands upright.
// A texture whose alpha was split into its lower half (alpha blend mode
// SplitAlphaChannelY) draws with a program that takes colour from the upper
// half and alpha from the lower half's red.
//
// Every draw keeps call order: lines, gradients and fans draw what is batched
// first. Lines of width 1 or less are GL lines; wider ones are two triangles
// along the segment (a core context draws no wide lines). Lines, gradients
// and fans always use the built-in program; a custom shader enabled with
// EnableCustomShader replaces it for quads only, and DisableCustomShader
// leaves the variant's program to its variant.
//
// Nothing is drawn without a GL context and a state record, before the
// programs are loaded, or for a view of no width or height; a texture
// without its GL copy draws nothing. The scratch arrays only grow, so steady
// drawing allocates nothing. Main thread only, with the view's context
// current.

#include "GlEngine/oGlBuiltinPrograms.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oMatrix.h"
#include "Render/2d/o2dRenderModule.h"

class oCGl2dRenderModule : public oI2dRenderModule
{
	oREFLECTED_VIRTUAL_CLASS(oCGl2dRenderModule, oI2dRenderModule, 27251691)
	oREFLECTED_ABSTRACT

public:
	explicit oCGl2dRenderModule(bool registerInstance = true);
	~oCGl2dRenderModule() override;

	// The 2D singleton when it is a GL 2D module, else null.
	static oCGl2dRenderModule* GetGlSingleton();

	oCTStr<char> GetName() const override { return oCTStrLiteral<char>("GL 2D graphics engine"); }
	void InitializeModule() override {}
	// The built-in programs; the textured one becomes current.
	void LoadModuleResources() override;
	// A custom shader off, both programs deleted (only forgotten without a
	// context), the shared vertex buffer and the scratch arrays freed.
	void FreeModuleResources() override;
	// The programs forget their names without a GL call (the context is gone).
	void HardwareContextLost() override;
	// Both programs built again.
	void HardwareContextRestored() override;

	// The variant of the word when it is built: its program draws the quads
	// from now on. A variant that does not exist or is not built changes
	// nothing.
	void EnableCustomShader(oCShader& shader, oCShaderCompileParam const& word) override;
	// Back to the built-in program; the variant keeps its program.
	void DisableCustomShader() override;

	void InternalDraw2DTextures(oCTexture& texture, oC2dUvRect const* quads, unsigned count, bool bBlend) override;
	void Draw2DLine(oCVec2 const& from, oCVec2 const& to, float width, oCColor const& colour) override;
	// Four equal colours are Draw2DRect (batched); others flush and draw the
	// rectangle's two triangles with the corner colours.
	void Draw2DGradientRect(oCVec2 const& position, oCVec2 const& size, oCColor const* colours) override;
	// Flushes, then the scissor box (pos.x - 1, view height - pos.y - size.y
	// - 1, size.x + 1, size.y + 1) in GL's bottom-up pixels: columns pos.x - 1
	// to pos.x + size.x - 1 and rows pos.y to pos.y + size.y from the top. A
	// null view takes the size SetViewSize gave; a size of -1 or less in
	// either direction clips everything.
	void Enable2dClipping(oCGfxView const* view, oCInt2 position, oCInt2 size) override;
	void Disable2dClipping() override;
	// Flushes, then projection × matrix.
	void SetMatrix(oCMatrix2 const& matrix) override;
	// Flushes, then the fan as triangles (0, i, i + 1); fewer than 3 points
	// draw nothing. The width is not used.
	void Draw2DTriangleFan(oCVec2 const* points, unsigned count, float width, oCColor const& colour) override;

	// The projection of a view of that size (the render module calls it when
	// the UI of a view begins).
	void SetViewSize(oCUInt2 const& size);
	oCUInt2 const& GetViewSize() const { return m_oViewSize; }
	oCMatrix2 const& GetUserMatrix() const { return m_m2User; }
	bool IsCustomShaderActive() const { return m_bCustomShader; }
	oCGlInternalShader const& GetCustomProgram() const { return m_oCustomProgram; }
	oCGlInternalShader const* GetCurrentProgram() const { return m_pCurrentProgram; }

	// Draws quads with a program (bound here, the texture on unit 0).
	void _RenderScreenQuads(oCGlInternalShader const& program, oC2dUvRect const* quads, unsigned count, oCTexture const& texture);
	// count lines, two points each, in one colour, with the white texture.
	void _RenderScreenLines(oCGlInternalShader const& program, unsigned count, oCVec2 const* points, oCColor const& colour);

private:
	// A context with a state record, loaded programs and a view to draw in.
	bool _CanDraw() const;
	// Untextured triangles in the built-in program with the white texture.
	void _RenderColouredTriangles(unsigned count, oCVec2 const* points, oCColor const* colours);
	bool _BindWhiteTexture(oCGlInternalShader const& program) const;

	oCMatrix2 m_m2User;
	oCUInt2 m_oViewSize{0u, 0u};
	oCTVector<oCColor> m_aLineColours;
	oCTVector<oCVec2> m_aQuadPositions;
	oCTVector<oCColor> m_aQuadColours;
	oCTVector<oCVec2> m_aQuadTexCoords;
	bool m_bCustomShader = false;
	oCGlInternalShader m_oCustomProgram;
	oCGlInternalShader* m_pCurrentProgram = nullptr;
};

// The program's one GL 2D module.
extern oCGl2dRenderModule g_oGl2dRenderModule;

// The built-in programs: textured and coloured, the same for textures
// whose alpha lies in their lower half, and the first keeping only the
// fragments whose alpha is above 0.5 (the alpha test a core context lacks).
extern oCGlInternalShader g_oShaderTextureColor;
extern oCGlInternalShader g_oShaderTextureColor_SplitAlphaChannelY;
extern oCGlInternalShader g_oShaderTextureColor_AlphaTest;
// Pixels to clip space, and that after the user matrix.
extern oCMatrix2 g_m2ProjMatrix2d;
extern oCMatrix2 g_m2WorldViewProjMatrix2d;

// Builds the built-in programs from their sources (a context current);
// true when all are built.
bool glLoadInternal2dShaders();
