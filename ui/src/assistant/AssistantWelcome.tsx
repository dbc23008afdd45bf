// What a fresh chat shows: a greeting, what the assistant can do, and a few
// questions to start with.
import { Sparkles } from 'lucide-preact';
import { useConsole } from '../core/state';
import { Button } from '../kit';
import { greeting, welcomeSuggestions } from './welcome';

export function AssistantWelcome({ onAsk }: { onAsk: (text: string) => void }) {
  const { session, events, cameras } = useConsole();
  const now = new Date();
  const suggestions = welcomeSuggestions(events, cameras, now);
  return (
    <div class="assistant-welcome">
      <Sparkles size={28} aria-hidden="true" />
      <h2>
        {greeting(now.getHours())}, {session.username}. What do you want to know?
      </h2>
      <p>
        The assistant looks through events and recorded footage and links to the moments it finds. It can also look at a camera live, move
        it, switch its light, sound its siren and say a short sentence through its loudspeaker.
      </p>
      <div class="welcome-suggestions">
        {suggestions.map((text) => (
          <Button key={text} small onClick={() => onAsk(text)}>
            {text}
          </Button>
        ))}
      </div>
    </div>
  );
}
