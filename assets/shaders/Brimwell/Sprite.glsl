// The default sprite and mesh shader: texture times the vertex colour (the drawer's tint), written as
// premultiplied colour. Straight texels are multiplied here, after filtering, premultiplied ones (render
// targets, glyph coverage) are used as they are; the tint is straight and multiplied here too. Colours
// are used as given, in gamma space.
#pass 0
#blend premultiplied
#vertex
in vec3 a_Position;
in vec4 a_Color;
in vec2 a_UV;
uniform mat4 _MatrixMVP;
out vec4 v_Color;
out vec2 v_UV;
void main() {
    v_Color = vec4(a_Color.rgb * a_Color.a, a_Color.a);
    v_UV = a_UV;
    gl_Position = _MatrixMVP * vec4(a_Position, 1.0);
}
#fragment
in vec4 v_Color;
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform float _MainTexPremultiplied;
out vec4 fragColor;
void main() {
    vec4 texel = texture(_MainTex, v_UV);
    if (_MainTexPremultiplied < 0.5) texel.rgb *= texel.a;
    fragColor = texel * v_Color;
}
