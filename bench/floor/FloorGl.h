// The floor's drawing, shared by the window program (Floor.cpp), the bare
// one without a window (Bare.cpp) and the browser's (FloorWeb.cpp): one
// full-screen pass into an off-screen picture at the rendering resolution and
// one plain copy of it into the output, through GLES 2 (WebGL 1 in the browser).
#pragma once

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>

namespace floorgl {

inline const char* kVs = R"(#version 100
attribute vec2 a_pos;
varying vec2 v_uv;
void main() {
    v_uv = a_pos * 0.5 + 0.5;
    gl_Position = vec4(a_pos, 0.0, 1.0);
}
)";

// The scene pass: a gradient that changes every frame, so nothing can be skipped.
inline const char* kSceneFs = R"(#version 100
precision mediump float;
uniform float u_time;
varying vec2 v_uv;
void main() {
    gl_FragColor = vec4(v_uv, 0.5 + 0.5 * sin(u_time), 1.0);
}
)";

// The post-process pass: a plain copy of the picture, one fetch a pixel (the
// least a filter over the picture can cost; anything more is the game's own).
inline const char* kPostFs = R"(#version 100
precision mediump float;
uniform sampler2D u_scene;
varying vec2 v_uv;
void main() {
    gl_FragColor = vec4(texture2D(u_scene, v_uv).rgb, 1.0);
}
)";

inline GLuint compile(const char* vs, const char* fs) {
    auto stage = [](GLenum type, const char* src) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            std::fprintf(stderr, "vulmek-floor: shader: %s\n", log);
            std::exit(1);
        }
        return s;
    };
    GLuint p = glCreateProgram();
    glAttachShader(p, stage(GL_VERTEX_SHADER, vs));
    glAttachShader(p, stage(GL_FRAGMENT_SHADER, fs));
    glBindAttribLocation(p, 0, "a_pos");
    glLinkProgram(p);
    return p;
}

// The two programs, the off-screen picture (sw x sh) and the full-screen quad.
class Passes {
  public:
    Passes(int sw, int sh) : sw_(sw), sh_(sh) {
        scene_ = compile(kVs, kSceneFs);
        post_ = compile(kVs, kPostFs);
        uTime_ = glGetUniformLocation(scene_, "u_time");
        uScene_ = glGetUniformLocation(post_, "u_scene");
        glGenTextures(1, &tex_);
        glBindTexture(GL_TEXTURE_2D, tex_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
        const float full[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        glGenBuffers(1, &vbo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof full, full, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    }

    // One frame into `output` (the default framebuffer, or another picture) of dw x dh pixels.
    void draw(int dw, int dh, GLuint output = 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, sw_, sh_);
        glUseProgram(scene_);
        glUniform1f(uTime_, static_cast<float>(frame_++) * 0.033f);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindFramebuffer(GL_FRAMEBUFFER, output);
        glViewport(0, 0, dw, dh);
        glUseProgram(post_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex_);
        glUniform1i(uScene_, 0);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }

    int frames() const { return frame_; }

  private:
    int sw_, sh_, frame_ = 0;
    GLuint scene_ = 0, post_ = 0, tex_ = 0, fbo_ = 0, vbo_ = 0;
    GLint uTime_ = -1, uScene_ = -1;
};

}  // namespace floorgl
