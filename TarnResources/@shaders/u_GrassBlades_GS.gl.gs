// The geometry stage of terrain grass and grass fields: each point becomes
// a tapered blade of "_grassNbQuad" quads (1 to 4) along which the tip's
// offset (wind, the top view) grows with the square of the height. With
// "_hmUseColor" the blade takes the terrain's floor colour under its root
// ("_hmFloorTex" over (root.xz + "_hmPos") * "_hmSizeRatio" *
// "_hmFloorScale").
#include "sh_common.glh"
#include "sh_grass_blade.glh"

layout(points) in;
layout(triangle_strip, max_vertices = 10) out;

in vec3 gRoot[];
in vec2 gUv[];

uniform mat4 viewProj;
uniform float time;
uniform vec3 _CamPos;
uniform bool _hmUseColor;
uniform vec2 _hmPos;
uniform vec2 _hmSizeRatio;
uniform vec2 _hmFloorScale;
uniform sampler2D _hmFloorTex;

out vec2 vUv;
out vec4 vColor;
out vec3 vNormal;

void main()
{
	vec3 root = gRoot[0];
	float height = GrassBladeHeight(root);
	vec3 side = GrassBladeSide(root, height, _CamPos);
	vec3 offset = GrassTipOffset(root, height, time);
	vec3 tint = _hmUseColor ? texture(_hmFloorTex, (root.xz + _hmPos) * _hmSizeRatio * _hmFloorScale).rgb : vec3(1.0);
	// Facing across the blade, turned up so the lighting does not flicker
	// between its two sides.
	vec3 n = cross(side, vec3(0.0, height, 0.0) + offset);
	n = normalize((dot(n, n) > 1e-12 ? normalize(n) : vec3(0.0, 0.0, 1.0)) * 0.3 + vec3(0.0, 1.0, 0.0));
	int quads = clamp(_grassNbQuad, 1, 4);
	for (int i = 0; i <= quads; ++i)
	{
		float t = float(i) / float(quads);
		vec3 centre = root + vec3(0.0, height * t, 0.0) + offset * (t * t);
		float shade = mix(0.45, 1.0, t);
		vec3 halfSide = side * (1.0 - t);
		vUv = gUv[0];
		vColor = vec4(tint * shade, 1.0);
		vNormal = n;
		gl_Position = viewProj * vec4(centre - halfSide, 1.0);
		EmitVertex();
		vUv = gUv[0];
		vColor = vec4(tint * shade, 1.0);
		vNormal = n;
		gl_Position = viewProj * vec4(centre + halfSide, 1.0);
		EmitVertex();
	}
	EndPrimitive();
}
