#ifndef OBJECTS_WALKER_PROTOTYPE_H
#define OBJECTS_WALKER_PROTOTYPE_H
// Prototype lines of the test actors.

// The demo's humanoid with a body, a script that answers "die" and a
// sound it can play from an animation event.
inline const char* const kWalkerBody = R"(
new('zrvprmvisual', 'visual')
sel('visual')
call('setparamstring', 'type', 'visible')
call('setparamstring', 'model', 'models:humanoid/humanoid.n2')
sel('..')
new('zrvprmactor', 'actor')
sel('actor')
call('setparamstring', 'animmixer', 'animations:humanoid/humanoid.n2')
call('setparamstring', 'skeleton', 'animations:humanoid/humanoid_ik.n2')
call('beginlist', 'holder')
call('beginset')
call('addparamstring', 'gun')
call('addparamint', 13)
call('addparamvector3', 0, -0.04, 0)
call('addparamvector3', 0, 0, 0)
call('endset')
call('endlist')
sel('..')
new('zrvprmcollision', 'collision')
sel('collision')
call('setparamstring', 'type', 'box')
call('setparamvector3', 'lenghts', 0.5, 1.8, 0.4)
sel('..')
new('zrvprmbody', 'body')
sel('body')
call('setparamstring', 'type', 'box')
call('setparamfloat', 'mass', 80)
call('setparamvector3', 'lenghts', 0.5, 1.8, 0.4)
sel('..')
new('zrvprmscript', 'script')
sel('script')
call('beginlist', 'act')
call('beginset')
call('addparamstring', 'demand')
call('addparamstring', 'die')
call('addparambool', true)
call('endset')
call('beginset')
call('addparamstring', 'demand')
call('addparamstring', 'cheer')
call('addparambool', true)
call('endset')
call('endlist')
sel('..')
)";

#endif
