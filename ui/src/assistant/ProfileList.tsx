// The people or the vehicles the assistant knows: confirmed ones first, then
// the ones it noticed by itself.
import { Plus } from 'lucide-preact';
import type { AIMemory } from '../core/api/ai';
import { Button, Card, EmptyState } from '../kit';
import { ProfileCard } from './ProfileCard';
import type { ProfileDialogRequest } from './profileDialogs';
import { isSuggested, type ProfileKind } from './profileRules';

export interface ProfileListProps {
  kind: ProfileKind;
  memory: AIMemory;
  mayChange: boolean;
  onAdd: () => void;
  onDialog: (dialog: ProfileDialogRequest) => void;
  onChange: () => void;
}

const TEXTS = {
  person: {
    empty: 'No people yet',
    add: 'Add person',
    intro: 'Add the people the assistant should know, each with a picture or two of their face. It can then say who is at the door.',
    plural: 'People',
  },
  vehicle: {
    empty: 'No vehicles yet',
    add: 'Add vehicle',
    intro: 'Add the vehicles the assistant should know, with a picture and the plate if you know it. It can then say whose vehicle arrived.',
    plural: 'Vehicles',
  },
};

export function ProfileList({ kind, memory, mayChange, onAdd, onDialog, onChange }: ProfileListProps) {
  const texts = TEXTS[kind];
  const all = kind === 'person' ? memory.people : memory.vehicles;
  const confirmed = all.filter((p) => !isSuggested(p));
  const suggested = all.filter(isSuggested);
  const mergeable = all.length > 1;
  const card = (profile: (typeof all)[number]) => (
    <ProfileCard
      key={profile.id}
      profile={profile}
      vehicles={kind === 'person' ? memory.vehicles.filter((v) => v.owner_id === profile.id) : []}
      mergeable={mergeable}
      mayChange={mayChange}
      onDialog={onDialog}
      onChange={onChange}
    />
  );
  return (
    <div class="memory-list">
      {confirmed.length ? (
        confirmed.map(card)
      ) : (
        <Card>
          <EmptyState title={texts.empty} action={mayChange ? <Button icon={Plus} onClick={onAdd}>{texts.add}</Button> : undefined}>
            {texts.intro}
          </EmptyState>
        </Card>
      )}
      {suggested.length > 0 && (
        <section class="memory-noticed" aria-label="Noticed by the assistant">
          <h3>Noticed by the assistant</h3>
          <p>
            {texts.plural} the assistant keeps seeing and made a profile for by itself. Until you confirm one it is only the assistant's own note:
            nobody is greeted, named aloud or trusted because of it. One it stops seeing is removed after a while.
          </p>
          {suggested.map(card)}
        </section>
      )}
    </div>
  );
}
