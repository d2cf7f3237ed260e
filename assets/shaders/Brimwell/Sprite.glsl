// The default sprite and mesh shader: texture times the vertex colour (the drawer's tint), straight
// alpha. Colours are used as given, in gamma space.
#pass 0
#blend alpha
#vertex
in vec3 a_Position;
in vec4 a_Color;
in vec2 a_UV;
uniform mat4 _MatrixMVP;
out vec4 v_Color;
out vec2 v_UV;
void main() {
    v_Color = a_Color;
    v_UV = a_UV;
    gl_Position = _MatrixMVP * vec4(a_Position, 1.0);
}
#fragment
in vec4 v_Color;
in vec2 v_UV;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_UV) * v_Color;
}
