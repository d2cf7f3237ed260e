// An interface picture with a shine sweep: the texture times the vertex colour, plus a band moving
// across it, kept inside the texture's alpha. Written as premultiplied colour, like the default
// interface shader (straight texels are multiplied here).
//   _Sweep = (period in seconds, band half-width as a share of the picture, strength, hue mix)
//   _SweepColor = the band's colour; _Spread widens the band further (the logo's long shine).
// The band crosses diagonally in the first half of every period and rests for the other.
#pass 0
#blend premultiplied
#vertex
#include "Brimwell/Parts/PremultipliedTintVertex.glsli"
#fragment
in vec4 v_Color;
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform float _MainTexPremultiplied;
uniform vec4 _Sweep;
uniform vec4 _SweepColor;
uniform float _Spread;
uniform float _Time;
out vec4 fragColor;
vec3 Hue(float h) { return clamp(abs(mod(h * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0); }
void main() {
    vec4 texel = texture(_MainTex, v_UV);
    if (_MainTexPremultiplied < 0.5) texel.rgb *= texel.a;
    vec4 base = texel * v_Color;
    float period = max(_Sweep.x, 0.1);
    float phase = fract(_Time / period);
    float along = v_UV.y + v_UV.x * 0.35;
    float centre = mix(-0.3, 1.65, clamp(phase / 0.5, 0.0, 1.0));
    float width = max(_Sweep.y, 0.005) * 2.0 + max(_Spread, 0.0);
    float band = exp(-pow((along - centre) / width, 2.0)) * step(phase, 0.5);
    vec3 colour = mix(_SweepColor.rgb, Hue(along * 1.5 + _Time * 0.1), clamp(_Sweep.w * 2.0, 0.0, 1.0));
    float k = clamp(_Sweep.z * band, 0.0, 1.0);
    fragColor = vec4(mix(base.rgb, colour * base.a, k), base.a);
}
