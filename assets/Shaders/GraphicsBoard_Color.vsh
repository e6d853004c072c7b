// Drawing board: passes the base sprite's corners through; both textures are
// sampled at the same coordinates, since the drawing layer has the base
// sprite's size.
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

uniform mat4 u_mvp;

varying vec2 v_texCoord;
varying vec4 v_color;

void main() {
    gl_Position = u_mvp * a_position;
    v_texCoord = a_texCoord;
    v_color = a_color;
}
