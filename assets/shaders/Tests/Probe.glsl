// Writes material values straight to pixels so tests can read them back: one column per property.
// Pass 1 paints solid green, to tell passes apart.
uniform float _Float;
uniform vec4 _Vector;
uniform vec4 _Vectors[3];
uniform float _Floats[4];
uniform vec4 _Tint;
uniform sampler2D _Unset;

#pass 0
#blend off
#vertex
in vec3 a_Position;
void main() { gl_Position = vec4(a_Position, 1.0); }
#fragment
out vec4 fragColor;
void main() {
    int column = int(gl_FragCoord.x);
    if (column == 0) fragColor = vec4(_Float, 0.0, 0.0, 1.0);
    else if (column == 1) fragColor = _Vector;
    else if (column <= 4) fragColor = _Vectors[column - 2];
    else if (column == 5) fragColor = vec4(_Floats[0], _Floats[1], _Floats[2], _Floats[3]);
    // Colours travel unclamped: bring a -1..3 range into 0..1 to read them back.
    else if (column == 6) fragColor = (_Tint + 1.0) / 4.0;
    else fragColor = texture(_Unset, vec2(0.5));
}

#pass 1
#blend off
#vertex
in vec3 a_Position;
void main() { gl_Position = vec4(a_Position, 1.0); }
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0); }
